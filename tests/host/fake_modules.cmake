# The module loader's tiny modules, each wrong in one way (fake_good in none),
# built from fake_module.cpp into EW_FAKE_MODULE_DIR; their targets are listed
# in ew_fake_module_targets. On Windows they are DLLs whose names the linker
# exports by its default, all of them.
set(EW_FAKE_MODULE_DIR ${CMAKE_CURRENT_BINARY_DIR}/fake_modules)
set(ew_fake_modules
  "fake_good\;"
  "fake_bad_sync\;FAKE_SYNC=0x04121995u"
  "fake_bad_version\;FAKE_VERSION=2"
  "fake_bad_machine\;FAKE_MACHINE=0x301u"
  "fake_no_server\;FAKE_SERVER=\"Other\""
  "fake_wrong_class\;FAKE_CLASS=\"MeshDataEdit\""
  "fake_startup_fails\;FAKE_STARTUP_RESULT=0"
  "fake_no_descriptor\;FAKE_NO_DESCRIPTOR")
set(ew_fake_module_targets)
foreach(entry IN LISTS ew_fake_modules)
  list(GET entry 0 name)
  list(GET entry 1 definition)
  add_library(${name} MODULE ${CMAKE_CURRENT_LIST_DIR}/fake_module.cpp)
  target_link_libraries(${name} PRIVATE ew_sdk)
  if(definition)
    target_compile_definitions(${name} PRIVATE ${definition})
  endif()
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${EW_FAKE_MODULE_DIR})
  if(NOT WIN32)
    set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden)
  endif()
  list(APPEND ew_fake_module_targets ${name})
endforeach()
