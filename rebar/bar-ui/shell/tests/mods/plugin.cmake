# The tests' bar plug-in PvReoBar.orx: the callbacks the dialog library binds, answering as the tests set
# them. The tests use it, and so does a fuzz target of the placing dialogs, built without the tests.
set(BAR_UI_MODS ${ORVA_TEST_DIR}/bar_ui_mods)
orva_library(bar_ui_test_plugin TEST FILE PvReoBar.orx SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/bar_plugin.cpp ${CMAKE_CURRENT_LIST_DIR}/view_callbacks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/section_callbacks.cpp ${CMAKE_CURRENT_LIST_DIR}/plane_callbacks.cpp ${CMAKE_CURRENT_LIST_DIR}/level_callbacks.cpp ${CMAKE_CURRENT_LIST_DIR}/laying_callbacks.cpp)
target_sources(bar_ui_test_plugin PRIVATE ${CMAKE_CURRENT_LIST_DIR}/running_metre_callbacks.cpp ${CMAKE_CURRENT_LIST_DIR}/row_callbacks.cpp)
set_target_properties(bar_ui_test_plugin PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${BAR_UI_MODS}/plugin)
target_sources(bar_ui_test_plugin PRIVATE ${CMAKE_CURRENT_LIST_DIR}/place_callbacks.cpp)
target_link_libraries(bar_ui_test_plugin PRIVATE orva_win)
target_include_directories(bar_ui_test_plugin PRIVATE ${CMAKE_SOURCE_DIR}/rebar/bar/include
  ${CMAKE_SOURCE_DIR}/rebar/support/records/include
  $<TARGET_PROPERTY:orva_kit,INTERFACE_INCLUDE_DIRECTORIES>)
