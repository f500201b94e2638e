# The placement definition in the host program: the probe's command runs DefinePlace, the host's bar plug-in
# asks the covers and the real base plug-in the width, both answered by the host script.
set(PLACE_MODS ${ORVA_TEST_DIR}/place_mods)
orva_library(place_test_probe TEST FILE PlaceProbe.orx SOURCES tests/mods/place_probe.cpp)
set_target_properties(place_test_probe PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${PLACE_MODS} BUILD_RPATH "$ORIGIN;${ORVA_BIN_DIR}")
target_include_directories(place_test_probe PRIVATE ${CMAKE_SOURCE_DIR}/rebar/bar-ui/shell/include ${CMAKE_SOURCE_DIR}/rebar/bar/include)
target_link_libraries(place_test_probe PRIVATE orva_host orva_ui orva_kit orva_win)
orva_test(rebar_bar_ui_place_host_tests LABELS e2e SOURCES tests/place_host_test.cpp LIBS orva_kit)
target_include_directories(rebar_bar_ui_place_host_tests PRIVATE ${CMAKE_SOURCE_DIR}/rebar/bar/include
  ${CMAKE_SOURCE_DIR}/rebar/bar-ui/shell/tests)
target_compile_definitions(rebar_bar_ui_place_host_tests PRIVATE PLACE_PROBE="${PLACE_MODS}/PlaceProbe.orx"
  BAR_UI_HOST_PLUGIN="${ORVA_TEST_DIR}/bar_ui_mods/host/PvReoBar.orx")
add_dependencies(rebar_bar_ui_place_host_tests place_test_probe bar_ui_host_plugin pvreo_bar_dll pvreo_bar_tzr
  orva_host_exe bar_ui_test_setview pvreo_common pvreo_base pvreo_reg)
