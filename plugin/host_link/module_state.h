// Every mutable object of the plug-in that lives at namespace scope, where it
// is declared, and why it cannot live in an object that a run or a panel run
// makes and hands down. Nothing is declared here: the list is kept with the
// code, and an object added at namespace scope belongs on it.
//
// The host's C interface carries no data of the module into the start-up and
// shut-down functions or into activate (its server data is the host's), so
// whatever must outlive one call of activate is module-wide. Inside a run,
// the host's scans and the panels' callbacks all take user data, so the
// state of one run or of one panel run is kept in an object made for it.
//
// Kept for the life of the module:
//   bevelSettings (settings/bevel_settings.h)
//       The settings record: the preferences, snapping, the last profile and
//       the name tables carry over from one run to the next.
//   runParameters (settings/bevel_settings.h)
//       The bevel parameters of the last confirmed or scripted run; a
//       cancelled panel closes the mesh edit with their selection flags.
//   pictures (panel/panel_images.cpp)
//       The host rasters of the logo and the view buttons, built by the first
//       panel and kept until the module is unloaded.
//
// The handles of the command run in progress (see shell/run_scope.h), set
// when activate starts and cleared when it ends, through which the host is
// reached from every folder:
//   currentRun (host_link/host_access.h)
//       The host's global function, the command record, the cell of the
//       open mesh edit and the origins service, as one record.
// The run's analysis and construction are not on this list: the run's scope
// makes one run object (CommandRun, shell/run_scope.h) and hands it, or the
// part a function needs, down; the host's scans carry it in their user data.
//
// The record pool (analysis/record_pool.cpp):
//   pool()'s instance, the chunks of memory the records of a run are cut
//   from, and record_pool_state::status, its holder count, whether it is
//   gone and the room left in the chunk that small requests are cut from.
//   Records are freed through a std::allocator stand-in, which carries no
//   pointer to a pool, and the chunks are kept between runs.
//
// The held surface names (heldSurfaceName's names, analysis/polygon_scan.cpp):
//       One copy of each surface name, at a place that never moves, for the
//       life of the module: records point to them.
//
// The variation generator's state:
//   generatorState (construction/profile_geometry.cpp)
//       Seeded with the time when the module is loaded (and again for a run
//       whose host serves a seed) and drawn on across runs, so that two runs
//       in one session vary differently.
//
// The GL entry points of the host's OpenGL:
//   gl()'s table (panel/gl_entry_points.cpp)
//       Looked up once, at the first call, in whatever GL library the host
//       has loaded; the host's panel callbacks give no way to hand it down.
#pragma once
