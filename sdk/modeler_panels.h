/* The C interface of the host's panels: windows with controls that a command
 * builds and runs modally ("LWPanelServices"), off-screen RGB pictures that it
 * draws into panels ("RasterServices"), and the desktop's cursor and keyboard
 * ("DesktopServices").
 *
 * Plain C, shared by host and module like modeler_host.h. Ownership and
 * validity:
 *   - A panel handle is the host's; it is valid from create to destroy.
 *     Destroying a panel destroys its controls. A panel must not be destroyed
 *     while it is open (from inside its own callbacks).
 *   - A control handle (LWControl *) is the host's; it is valid until its
 *     panel is destroyed.
 *   - Descriptors, labels and titles are copied by the host when the control
 *     or panel is made, except the item arrays of choice and static-text
 *     descriptors: those arrays and their strings stay the caller's and must
 *     live as long as the control.
 *   - A raster is the host's; it is valid from create to destroy and may be
 *     kept across panels for the life of the module.
 *   - Every call is made on the host's user-interface thread. Callbacks run on
 *     that thread while a blocking open is in progress; a callback may create
 *     and open a further panel (a dialog), which blocks until it is closed. */
#ifndef EDGEWRIGHT_SDK_MODELER_PANELS_H
#define EDGEWRIGHT_SDK_MODELER_PANELS_H

#include "modeler_host.h"

#ifdef __cplusplus
extern "C" {
#endif

#define LWPANELFUNCS_GLOBAL "LWPanelServices"
#define LWRASTERFUNCS_GLOBAL "RasterServices"
#define LWDESKTOPFUNCS_GLOBAL "DesktopServices"

typedef void *LWPanelID;
typedef struct st_LWControl LWControl;
typedef struct st_LWPanelFuncs LWPanelFuncs;

/* ---- Values ------------------------------------------------------------ */

/* Kinds of a value passed to or from a control. */
#define LWV_STRING 1
#define LWV_INTEGER 2
#define LWV_FLOAT 3
#define LWV_POINTER 8 /* a callback or user data */

typedef struct st_LWValString {
  int type;   /* LWV_STRING */
  char *buf;  /* get: the caller's buffer, filled and always zero-ended;
                 set: the text to take, zero-ended, copied by the host */
  int bufLen; /* get: the buffer's size in bytes; set: ignored */
} LWValString;

typedef struct st_LWValInt {
  int type; /* LWV_INTEGER */
  int value;
} LWValInt;

typedef struct st_LWValFloat {
  int type; /* LWV_FLOAT */
  double value;
} LWValFloat;

typedef struct st_LWValPointer {
  int type; /* LWV_POINTER */
  void *ptr;
} LWValPointer;

/* The caller sets type to the kind it passes (set) or wants back (get). The
 * host converts between kinds: an integer or float control read as a string
 * gives its printed value ("%d", "%g"), a string read as a number parses its
 * leading number (0 when none), a float read as an integer is rounded. */
typedef union un_LWValue {
  int type;
  LWValString str;
  LWValInt intv;
  LWValFloat flt;
  LWValPointer ptr;
} LWValue;

/* ---- Control descriptors ----------------------------------------------- */

/* Kinds of a descriptor, and which control types take which:
 *   LWD_TEXT    "EditControl", "InfoControl", "FileControl"
 *   LWD_NUMBER  "FloatControl"
 *   LWD_CHOICE  "ChoiceControl"
 *   LWD_STATIC  "TextControl"
 *   LWD_POPUP   "CustomPopupControl", "ListBoxControl"
 *   LWD_AREA    "ButtonControl", "BoolButtonControl", "OpenGLControl" */
#define LWD_TEXT 1
#define LWD_NUMBER 4
#define LWD_CHOICE 9
#define LWD_STATIC 12
#define LWD_POPUP 18
#define LWD_AREA 19

typedef struct st_LWDescText {
  int type;  /* LWD_TEXT */
  int width; /* width of the input area in characters */
} LWDescText;

typedef struct st_LWDescNumber {
  int type; /* LWD_NUMBER */
} LWDescNumber;

typedef struct st_LWDescChoice {
  int type;           /* LWD_CHOICE */
  const char **items; /* NULL-ended */
  int vertical;       /* 0: the items side by side */
} LWDescChoice;

typedef struct st_LWDescStatic {
  int type;           /* LWD_STATIC */
  const char **lines; /* NULL-ended; NULL for none */
} LWDescStatic;

/* Item callbacks of pop-ups and list boxes. The host asks for the items
 * whenever it shows them, so the list may change between calls; a name is
 * copied at once and may live in a buffer the callback reuses. */
typedef int LWItemCountFunc(void *userData);
typedef const char *LWItemNameFunc(void *userData, int index);

typedef struct st_LWDescPopup {
  int type;     /* LWD_POPUP */
  int width;    /* pixels */
  int visItems; /* list boxes: visible lines; pop-ups: ignored */
  LWItemCountFunc *count;
  LWItemNameFunc *name;
} LWDescPopup;

typedef struct st_LWDescArea {
  int type;   /* LWD_AREA */
  int width;  /* pixels */
  int height; /* pixels; 0: the host's default height (20) */
} LWDescArea;

typedef union un_LWControlDesc {
  int type;
  LWDescText text;
  LWDescNumber number;
  LWDescChoice choice;
  LWDescStatic stat;
  LWDescPopup popup;
  LWDescArea area;
} LWControlDesc;

/* ---- Controls ---------------------------------------------------------- */

/* Control tags of get and set. Places are panel pixels from the top-left
 * corner of the panel's content, x to the right and y downwards. */
#define CTL_X 0
#define CTL_Y 1
#define CTL_W 2 /* the whole control: label and input area */
#define CTL_H 3
#define CTL_VALUE 4      /* see below */
#define CTL_HOTX 5       /* x of the input area (get only) */
#define CTL_LABELWIDTH 9 /* get only */
#define CTL_EVENT                                                             \
  14                    /* LWV_POINTER: LWCtlEventFunc *; for "OpenGLControl" \
                           the draw callback, called with its GL context current */
#define CTL_USERDATA 16 /* LWV_POINTER: data passed to the callbacks */
#define CTL_ACTIVATE 21 /* set only: the control takes the keyboard for typing */

/* CTL_VALUE by control type:
 *   "EditControl", "InfoControl", "FileControl"  string
 *   "FloatControl"                               float
 *   "ChoiceControl"                              integer, the item's index
 *   "CustomPopupControl"                         integer, the item's index
 *   "ListBoxControl"                             integer, the selected line, -1 none
 *   "BoolButtonControl"                          integer, 0 or 1
 *   "ButtonControl", "TextControl", "OpenGLControl"  none (0)
 * Setting a value through set shows it and does not fire the control's event;
 * the event fires when the user changes the value. */

/* A control's event: the user changed its value or pressed it. */
typedef void LWCtlEventFunc(LWControl *control, void *userData);

/* draw modes */
#define DR_LATER 0  /* mark for the next repaint */
#define DR_RENDER 1 /* redraw now; an "OpenGLControl" calls its draw callback */

struct st_LWControl {
  void (*draw)(LWControl *control, int mode);
  void (*get)(LWControl *control, uint32_t tag, LWValue *value);
  void (*set)(LWControl *control, uint32_t tag, LWValue *value);
  void *priv; /* the host's */
};

/* ---- Panels ------------------------------------------------------------ */

/* Panel tags of get and set; the value pointer points to an int, or for the
 * callbacks is the function pointer itself (cast to void *). */
#define PAN_X 0 /* screen pixels of the content's top-left corner */
#define PAN_Y 1
#define PAN_W                                              \
  2 /* get: the size the panel has, at least the requested \
       one and large enough for every control */
#define PAN_H 3
#define PAN_MOUSEX 4 /* get: the pointer in panel pixels at the last mouse event */
#define PAN_MOUSEY 5
#define PAN_USERDRAW 7     /* LWPanDrawFunc *: draws over the panel's background */
#define PAN_USERDATA 9     /* void *: data passed to the panel's callbacks */
#define PAN_USERKEYS 13    /* LWPanKeyFunc *: key down */
#define PAN_MOUSEBUTTON 15 /* LWPanMouseFunc *: button pressed or released */
#define PAN_MOUSEMOVE 16   /* LWPanMouseFunc *: pointer moved */
#define PAN_USERKEYUPS 21  /* LWPanKeyFunc *: key up */

/* Qualifier bits of mouse events. A press carries MOUSE_DOWN and the buttons
 * now held; a release carries the released button without MOUSE_DOWN; a move
 * carries MOUSE_DOWN and the held buttons while any is held, else neither. */
#define IQ_CTRL 1
#define IQ_SHIFT 2
#define IQ_ALT 4
#define MOUSE_LEFT 32  /* primary button */
#define MOUSE_RIGHT 64 /* secondary button */
#define MOUSE_DOWN 128

/* Key codes: printable characters as themselves, and these. */
#define LWDK_RETURN 0x0D
#define LWDK_ESCAPE 0x1B
#define LWDK_LEFT 0x1010
#define LWDK_RIGHT 0x1011
#define LWDK_UP 0x1012
#define LWDK_DOWN 0x1013
#define LWDK_SHIFT 0x1061
#define LWDK_CTRL 0x1062
#define LWDK_ALT 0x1063

/* Flags of open. Enter or the OK button closes the panel with 1; Escape, the
 * Cancel button or closing the window closes it with 0. Enter and Escape
 * close the panel and are not passed to its key callbacks. */
#define PANF_BLOCKING                                                        \
  1                      /* open returns when the panel is closed; otherwise \
                            it shows the panel and returns 1 at once */
#define PANF_CANCEL 2    /* a Cancel button beside OK */
#define PANF_MOUSETRAP 8 /* mouse and key events go to the panel's callbacks */

typedef void LWPanDrawFunc(LWPanelID panel, void *userData);
typedef void LWPanMouseFunc(LWPanelID panel, void *userData, int qualifiers, int x, int y);
typedef void LWPanKeyFunc(LWPanelID panel, void *userData, int key);

typedef struct st_LWDisplayMetrics {
  int width; /* the screen, pixels */
  int height;
} LWDisplayMetrics;

typedef struct st_LWPanelDrawFuncs {
  /* The display metrics; the record is the host's and stays valid. */
  const LWDisplayMetrics *(*dispMetrics)(void);
} LWPanelDrawFuncs;

struct st_LWPanelFuncs {
  /* A new, closed panel titled title; the table passed is this one. NULL
   * when the host cannot make one. */
  LWPanelID (*create)(const char *title, LWPanelFuncs *funcs);
  void (*destroy)(LWPanelID panel);
  /* Shows the panel (flags: PANF_*); with PANF_BLOCKING returns 1 when the
   * user confirmed, 0 otherwise. */
  int (*open)(LWPanelID panel, int flags);
  /* Closes an open panel as cancelled; open returns 0. */
  void (*close)(LWPanelID panel);
  void (*get)(LWPanelID panel, uint32_t tag, void *value);
  void (*set)(LWPanelID panel, uint32_t tag, void *value);
  /* Adds a control of the type named (see LWD_*) at the panel's next free
   * row; label "" or NULL for none. NULL for an unknown type name or a
   * descriptor of the wrong kind. */
  LWControl *(*addControl)(LWPanelID panel, const char *typeName, LWControlDesc *desc,
                           const char *label);
  const LWPanelDrawFuncs *drawFuncs;
};

/* ---- Rasters ----------------------------------------------------------- */

typedef void *LWRasterID;

/* Palette colours of drawLine and drawBox; other codes draw nothing. */
#define LWP_BLACK 4139      /* 0, 0, 0 */
#define LWP_GRAY 4144       /* 120, 120, 120: disabled glyphs */
#define LWP_WHITE 4146      /* 255, 255, 255 */
#define LWP_BACKGROUND 4149 /* 192, 192, 192: the panel background */
#define LWP_HIGHLIGHT 4170  /* 255, 208, 64 */

/* Pixels outside a raster are clipped; colour parts are 0 to 255 (clamped). */
typedef struct st_LWRasterFuncs {
  /* A w x h picture (flags 0), filled with LWP_BACKGROUND; NULL when w or h
   * is not positive. */
  LWRasterID (*create)(int w, int h, int flags);
  void (*destroy)(LWRasterID raster);
  void (*drawRGBPixel)(LWRasterID raster, int r, int g, int b, int x, int y);
  /* Both end points included. */
  void (*drawLine)(LWRasterID raster, int colour, int x1, int y1, int x2, int y2);
  void (*drawBox)(LWRasterID raster, int colour, int x, int y, int w, int h);
  void (*drawRGBBox)(LWRasterID raster, int r, int g, int b, int x, int y, int w, int h);
  /* Copies the w x h part at (srcX, srcY) of the raster to (x, y) of the
   * panel's picture, clipped to both. The copy lasts until the panel is
   * repainted, which calls its draw callback again: draw from there. */
  void (*blitPanel)(LWRasterID raster, int srcX, int srcY, LWPanelID panel, int x, int y, int w,
                    int h);
} LWRasterFuncs;

/* ---- Desktop ----------------------------------------------------------- */

/* "DesktopServices": the desktop's cursor and keyboard. Acts on the screen of
 * the innermost open panel; with no panel open the cursor reads (0, 0) and
 * the other calls do nothing. A module whose host lacks the service must
 * treat every call as doing nothing. */
typedef struct st_LWDesktopFuncs {
  /* The cursor's place in screen pixels. */
  void (*getCursor)(int *x, int *y);
  void (*setCursor)(int x, int y);
  /* Hides or shows the cursor (not counted: one show undoes any hides). */
  void (*hideCursor)(void);
  void (*showCursor)(void);
  /* A press and release of Escape, as from the keyboard: once the running
   * callback returns, the innermost open panel closes and its open returns 0. */
  void (*pressEscape)(void);
} LWDesktopFuncs;

#ifdef __cplusplus
}
#endif

#endif /* EDGEWRIGHT_SDK_MODELER_PANELS_H */
