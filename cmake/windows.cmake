# The Windows build: the module edgewright.dll, the program edgewright.exe and
# the tests that need no window, cross-compiled with mingw-w64
# (cmake/mingw-w64-x86_64.cmake). Everything links the C and C++ runtimes and
# the thread library statically, so that the DLL and the programs need no DLL
# beyond the system's own and OpenGL's.

# No benchmarks, fuzz targets, windowed panels or pictures on Windows.
set(EW_BUILD_BENCH OFF CACHE BOOL "" FORCE)
set(EW_FUZZ OFF CACHE BOOL "" FORCE)
set(EW_RENDER OFF CACHE BOOL "" FORCE)
if(EW_SANITIZE)
  message(FATAL_ERROR "The Windows build has no sanitizers")
endif()

# Defined empty, as the sources that define it themselves do (the C++
# library defines NOMINMAX itself).
add_compile_definitions(WIN32_LEAN_AND_MEAN= _WIN32_WINNT=0x0601 _USE_MATH_DEFINES)
add_link_options(-static -static-libgcc -static-libstdc++)

# GoogleTest from the sources of Debian's googletest package, built with the
# cross compiler.
if(EW_BUILD_TESTS)
  set(EW_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources to build for Windows")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory(${EW_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  foreach(lib gtest gtest_main gmock gmock_main)
    if(TARGET ${lib} AND NOT TARGET GTest::${lib})
      add_library(GTest::${lib} ALIAS ${lib})
    endif()
  endforeach()
endif()

# The module: a DLL whose export table is exactly the names of
# plugin/module_exports.def, with no import library.
function(ew_windows_module target)
  set(def ${PROJECT_SOURCE_DIR}/plugin/module_exports.def)
  target_sources(${target} PRIVATE ${def})
  target_link_options(${target} PRIVATE -Wl,--exclude-all-symbols -Wl,--no-undefined)
  set_target_properties(${target} PROPERTIES SUFFIX ".dll" LINK_DEPENDS ${def})
endfunction()

# The host's panels: the headless front end alone, whose GL areas stay black
# and which writes no PNG pictures; ew_panels_fltk is only the front-end
# choice, which finds no windowed front end.
function(ew_windows_panels headless)
  target_link_libraries(${headless} PUBLIC ew_host PRIVATE ew_formats)
  add_library(ew_panels_fltk STATIC panel_choice.cpp no_window_panels.cpp)
  target_link_libraries(ew_panels_fltk PUBLIC ${headless})
endfunction()
