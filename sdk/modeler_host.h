/* The C interface between a modeler host and a command plug-in module:
 * the module descriptor, global services, the command record and mesh edits.
 *
 * This header is the only thing a host and a module share. It is plain C and
 * includes nothing from either side. Unless a member says otherwise, every
 * pointer a function returns is owned by the host, and every call is made on
 * the host's user-interface thread from inside the command's activate function
 * (or a panel callback that the host runs during it). */
#ifndef EDGEWRIGHT_SDK_MODELER_HOST_H
#define EDGEWRIGHT_SDK_MODELER_HOST_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Identifiers ------------------------------------------------------- */

/* Point and polygon IDs are 32-bit handles chosen by the host; 0 is "none". */
typedef uint32_t LWPntID;
typedef uint32_t LWPolID;

/* A four-character code, such as a polygon type. */
typedef uint32_t LWID;
#define LWID_(a, b, c, d) \
  ((((LWID)(a)) << 24) | (((LWID)(b)) << 16) | (((LWID)(c)) << 8) | ((LWID)(d)))

/* Polygon types. The plug-in passes a source polygon's type back unchanged. */
#define LWPOLTYPE_FACE LWID_('F', 'A', 'C', 'E')
#define LWPOLTYPE_CURV LWID_('C', 'U', 'R', 'V')

/* ---- Global services --------------------------------------------------- */

/* Use codes of a global lookup. */
#define GFUSE_TRANSIENT 0 /* valid for the current call only */
#define GFUSE_ACQUIRE 1   /* valid until released */
#define GFUSE_RELEASE 2   /* ends an acquire; returns nothing useful */

/* Looks up a service by name. Returns the host's record of function pointers,
 * or NULL when the host has no service of that name. For "Product Info" the
 * returned pointer value is itself the integer. */
typedef void *(*GlobalFunc)(const char *serviceName, int useCode);

#define LWMESSAGEFUNCS_GLOBAL "Info Messages"
#define LWSURFACEFUNCS_GLOBAL "Surface Functions"
#define LWSTATEQUERYFUNCS_GLOBAL "LWM: State Query 2"
#define LWPRODUCTINFO_GLOBAL "Product Info"
/* Served by a host program that was asked for reproducible runs: the record
 * is an unsigned 64-bit seed (uint64_t) for the command's random variation.
 * A host that does not serve it leaves the command's own seeding. */
#define EWRANDOMSEED_GLOBAL "Edgewright Random Seed"
/* Served by a host program that keeps data of its own on the mesh (texture
 * coordinates, normals, groups): the record is an EWElementOriginFuncs, which
 * the command calls once for every point and polygon it adds, right after
 * the addPoint or addPoly that gave its ID. A host that does not serve it sees
 * the same calls as without. */
#define EWELEMENTORIGINS_GLOBAL "Edgewright Element Origins"

/* Bits 4 to 15 of the "Product Info" value hold the host's build number. */
#define LWINF_GETBUILD(value) ((int)((((uintptr_t)(value)) >> 4) & 0xFFF))

/* "Info Messages": each call shows a modal message of two lines and returns
 * when the user has dismissed it. The texts stay the caller's. */
typedef struct st_LWMessageFuncs {
  void (*info)(const char *line1, const char *line2);
  void (*error)(const char *line1, const char *line2);
  void (*warning)(const char *line1, const char *line2);
} LWMessageFuncs;

/* "Surface Functions". A surface handle is valid until the command returns. */
typedef void *LWSurfaceID;
typedef struct st_LWSurfaceFuncs {
  /* Creates a surface of that name on the named object; returns its handle,
   * or NULL when the object is unknown. An existing surface is returned. */
  LWSurfaceID (*create)(const char *objectName, const char *surfaceName);
  /* First surface of the scene, or NULL when there is none. */
  LWSurfaceID (*first)(void);
  /* The surface after the given one, or NULL at the end. */
  LWSurfaceID (*next)(LWSurfaceID surface);
  /* Name of a surface; the string is the host's and stays valid until the
   * command returns. */
  const char *(*name)(LWSurfaceID surface);
} LWSurfaceFuncs;

/* "LWM: State Query 2". */
typedef struct st_LWStateQueryFuncs {
  /* Name of the current object, or NULL when it has none. The host owns the
   * string; it is valid until the command returns. */
  const char *(*object)(void);
} LWStateQueryFuncs;

/* ---- Mesh edits -------------------------------------------------------- */

typedef struct st_EDState *EDStateRef; /* opaque to the module */
typedef int EDError;

#define EDERR_NONE 0
#define EDERR_NOMEMORY 1
#define EDERR_BADLAYER 2
#define EDERR_BADSURF 3
#define EDERR_USERABORT 4
#define EDERR_BADARGS 5

/* Layer selectors of counts and scans. */
#define OPLYR_PRIMARY 0
#define OPLYR_FG 1
#define OPLYR_BG 2
#define OPLYR_SELECT 3
#define OPLYR_ALL 4

/* Count modes of polyCount. */
#define EDCOUNT_ALL 0
#define EDCOUNT_SELECT 1
#define EDCOUNT_DELETE 2

/* Selection modes of editBegin: which elements the edit treats as selected. */
#define OPSEL_GLOBAL 0
#define OPSEL_USER 1
#define OPSEL_DIRECT 2

/* Selection mode bits of done. */
#define EDSELM_CLEARCURRENT 1 /* deselect every polygon that existed before */
#define EDSELM_SELECTNEW 8    /* select the new polygons, polygon mode on */

/* Element flags of the scan records. */
#define EDDF_SELECT 1 /* bit 0: the element is selected */

typedef struct st_EDPointInfo {
  LWPntID pnt;
  int layer;
  int flags;          /* EDDF_SELECT */
  double position[3]; /* model units */
} EDPointInfo;

typedef struct st_EDPolygonInfo {
  LWPolID pol;
  int layer;
  int flags; /* EDDF_SELECT */
  int numPnts;
  const LWPntID *points; /* numPnts IDs in the polygon's order */
  const char *surface;   /* surface name, never NULL */
  LWID type;             /* LWPOLTYPE_* */
} EDPolygonInfo;

/* Scan callbacks. The info record is the host's and valid only during the
 * call. A non-zero result stops the scan and is returned by it. */
typedef EDError EDPointScanFunc(void *userData, const EDPointInfo *info);
typedef EDError EDPolyScanFunc(void *userData, const EDPolygonInfo *info);

/* One open mesh edit. Reads see the mesh as it was when the edit began;
 * writes are buffered and applied by done. Every member is valid only while
 * the edit is open; after done the record must not be used again. */
typedef struct st_MeshEditOp {
  EDStateRef state;

  /* Ends the edit: with EDERR_NONE applies the buffered writes, with any
   * other code discards them; selm is a mask of EDSELM_* bits. */
  void (*done)(EDStateRef state, EDError error, int selm);
  /* Number of polygons of the layer (EDCOUNT_ALL) or of its selected ones
   * (EDCOUNT_SELECT). */
  int (*polyCount)(EDStateRef state, int layerMode, int countMode);
  /* Calls the callback for every point (polygon) of the layer in creation
   * order. Returns EDERR_NONE or the first non-zero callback result. */
  EDError (*pointScan)(EDStateRef state, EDPointScanFunc *callback, void *userData, int layerMode);
  EDError (*polyScan)(EDStateRef state, EDPolyScanFunc *callback, void *userData, int layerMode);
  /* Info of one point, or NULL for an unknown ID. The record is the host's and
   * valid until the next pointInfo call or the end of the edit. */
  const EDPointInfo *(*pointInfo)(EDStateRef state, LWPntID point);
  /* Writes the polygon's unit normal (Newell's method, right-handed about its
   * point order) into normal; returns 1, or 0 with (0, 0, 0) when the polygon
   * is unknown or degenerate. */
  int (*polyNormal)(EDStateRef state, LWPolID polygon, double normal[3]);
  /* Adds a point; returns its provisional ID, valid only inside this edit,
   * or 0 on failure. The point gets its permanent ID when the edit is applied. */
  LWPntID (*addPoint)(EDStateRef state, const double position[3]);
  /* Adds a polygon of the given type on the given points, on the named
   * surface (created on the object when missing); proto is 0. Returns the new
   * polygon's ID, or 0 when refused: fewer than 1 point, or a point ID that is
   * 0 or unknown in this edit. The point array stays the caller's. */
  LWPolID (*addPoly)(EDStateRef state, LWID type, LWPolID proto, const char *surface, int numPnts,
                     const LWPntID *points);
  /* Remove a point (and, when applied, every polygon still using it) or a
   * polygon of the mesh as it was when the edit began. */
  EDError (*remPoint)(EDStateRef state, LWPntID point);
  EDError (*remPoly)(EDStateRef state, LWPolID polygon);
} MeshEditOp;

/* Opens a mesh edit on the current object. pntBuf and polBuf are per-element
 * buffer sizes (0 for none); selMode is OPSEL_*. Returns NULL when no edit can
 * be opened, for instance while another one is open. */
typedef MeshEditOp *MeshEditBegin(int pntBuf, int polBuf, int selMode);

/* ---- Where new elements come from ------------------------------------ */

/* Kinds of polygon the command adds. */
#define EWORIGIN_FACE 1 /* rebuilt on the last step, parallel to its source */
#define EWORIGIN_SIDE 2 /* joins two steps along a side of its source */

/* "Edgewright Element Origins". Every call is constant time for the host and
 * names an element that the open edit `state` has just handed out. */
typedef struct st_EWElementOriginFuncs {
  /* The point was computed from the polygon `source` (an ID of the mesh as the
   * run found it): `place` is where it lies in the source's plane before the
   * bevel's shift moved it along the normal. */
  void (*point)(EDStateRef state, LWPntID point, LWPolID source, const double place[3]);
  /* The polygon stands for the polygon `source`: its face (EWORIGIN_FACE),
   * or a side polygon along one of its sides (EWORIGIN_SIDE). */
  void (*polygon)(EDStateRef state, LWPolID polygon, LWPolID source, int kind);
} EWElementOriginFuncs;

/* ---- The command ------------------------------------------------------- */

/* What the host passes as "local" to a "CommandSequence" server's activate.
 * The record and its argument text are the host's and live for that one call
 * of activate (panel callbacks run during it included); a module must keep no
 * pointer to either after activate returns. */
typedef struct st_LWModCommand {
  void *data;           /* the host's; not for the module */
  const char *argument; /* the command's argument text, "" when none */
  MeshEditBegin *editBegin;
} LWModCommand;

/* A server's entry point: returns 0 for success. version and serverData are
 * the host's; local is the class-specific record (LWModCommand here). */
typedef int ActivateFunc(int version, GlobalFunc global, void *local, void *serverData);

/* ---- The module descriptor --------------------------------------------- */

#define MOD_SYSSYNC 0x04121994u
#define MOD_SYSVER 3
#define MOD_MACHINE 0x300u

#define LWMODCOMMAND_CLASS "CommandSequence"

typedef struct st_ServerTagInfo {
  const char *string;
  uint32_t tag;
} ServerTagInfo;

/* One server of a module. A list of them ends with an all-zero record. */
typedef struct st_ServerRecord {
  const char *className;
  const char *name;
  ActivateFunc *activate;
  const ServerTagInfo *tagInfo; /* ends with an all-zero entry */
} ServerRecord;

/* The module's one exported symbol, _mod_descrip, has this layout. The host
 * calls startup once after loading (non-zero: success) and shutdown once
 * before unloading. */
typedef struct st_ModuleDescriptor {
  uint32_t sysSync;    /* MOD_SYSSYNC */
  int32_t sysVersion;  /* MOD_SYSVER */
  uint32_t sysMachine; /* MOD_MACHINE */
  int (*startup)(void);
  void (*shutdown)(void);
  const ServerRecord *serverDefs;
} ModuleDescriptor;

#define MOD_DESCRIPTOR_SYMBOL "_mod_descrip"

#ifdef __cplusplus
}
#endif

#endif /* EDGEWRIGHT_SDK_MODELER_HOST_H */
