# The insert-to-plane dialog and its settings record. The layer manager and the formwork plug-in that the
# dialog and the standards-table library reach by name are the tests' own, in a folder of their own.
set(PLANE_MODS ${ORVA_TEST_DIR}/plane_mods)
foreach(module layers:PvReoLayerManager.orx formwork:PvReoFormwork.orx)
  string(REPLACE ":" ";" parts ${module})
  list(GET parts 0 stem)
  list(GET parts 1 file)
  orva_library(plane_test_${stem} TEST FILE ${file} SOURCES tests/mods/${stem}_module.cpp)
  set_target_properties(plane_test_${stem} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${PLANE_MODS})
  target_link_libraries(plane_test_${stem} PRIVATE orva_win)
endforeach()

# The record alone: its bytes, its getters by type, its reader and the registry.
orva_test(rebar_bar_ui_plane_record_tests LABELS unit format SOURCES tests/plane_record_test.cpp src/InsertToPlaneData.cpp
  LIBS rebar_support_binding rebar_support_common orva_win)
target_include_directories(rebar_bar_ui_plane_record_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/include)
add_dependencies(rebar_bar_ui_plane_record_tests pvreo_reg catalogue_test_base)
target_compile_definitions(rebar_bar_ui_plane_record_tests PRIVATE CATALOGUE_TEST_MODS="${ORVA_TEST_DIR}/catalogue_mods")

# The dialog in the library from bin, run by its export under the scripted user.
orva_test(rebar_bar_ui_plane_tests LABELS unit SOURCES tests/plane_test.cpp src/InsertToPlaneData.cpp
  LIBS rebar_ui_kit rebar_support_binding rebar_support_common orva_ui orva_win)
target_include_directories(rebar_bar_ui_plane_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/include
  ${CMAKE_SOURCE_DIR}/rebar/bar-ui/shell/include ${CMAKE_SOURCE_DIR}/rebar/bar-ui/shell/tests ${CMAKE_SOURCE_DIR}/rebar/bar/include)
target_link_libraries(rebar_bar_ui_plane_tests PRIVATE orva_kit)
add_dependencies(rebar_bar_ui_plane_tests pvreo_bar_dll pvreo_bar_tzr pvreo_reg pvreo_common bar_ui_test_plugin
  bar_ui_test_setview catalogue_test_base catalogue_test_odbc plane_test_layers plane_test_formwork)
target_compile_definitions(rebar_bar_ui_plane_tests PRIVATE BAR_UI_MODS="${ORVA_TEST_DIR}/bar_ui_mods"
  PLANE_MODS="${PLANE_MODS}" ORVA_TEST_DIR_PARENT="${ORVA_TEST_DIR}" CATALOGUE_TEST_MODS="${ORVA_TEST_DIR}/catalogue_mods")

# In the host program: the probe's command runs the export, the real base plug-in asks the picks.
orva_library(plane_test_probe TEST FILE PlaneProbe.orx SOURCES tests/mods/plane_probe.cpp)
set_target_properties(plane_test_probe PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${PLANE_MODS} BUILD_RPATH "$ORIGIN;${ORVA_BIN_DIR}")
target_include_directories(plane_test_probe PRIVATE ${CMAKE_SOURCE_DIR}/rebar/bar-ui/shell/include ${CMAKE_SOURCE_DIR}/rebar/bar/include)
target_compile_definitions(plane_test_probe PRIVATE PLANE_MODS="${PLANE_MODS}")
target_link_libraries(plane_test_probe PRIVATE rebar_support_binding orva_host orva_ui orva_kit orva_win)
orva_test(rebar_bar_ui_plane_host_tests LABELS e2e SOURCES tests/plane_host_test.cpp LIBS orva_kit
  rebar_layer_standard_copy)
target_include_directories(rebar_bar_ui_plane_host_tests PRIVATE ${CMAKE_SOURCE_DIR}/rebar/bar/include
  ${CMAKE_SOURCE_DIR}/rebar/bar-ui/shell/tests)
target_compile_definitions(rebar_bar_ui_plane_host_tests PRIVATE PLANE_MODS="${PLANE_MODS}"
  PLANE_PROBE="${PLANE_MODS}/PlaneProbe.orx" BAR_UI_HOST_PLUGIN="${ORVA_TEST_DIR}/bar_ui_mods/host/PvReoBar.orx")
add_dependencies(rebar_bar_ui_plane_host_tests plane_test_probe plane_test_formwork bar_ui_host_plugin pvreo_layer_manager
  pvreo_bar_dll pvreo_bar_tzr orva_host_exe bar_ui_test_setview pvreo_common pvreo_base pvreo_reg)

# The row distribution dialog in the library from bin: opened, driven and closed through its export.
orva_test(rebar_bar_ui_row_dist_tests LABELS unit SOURCES tests/rowdist_test.cpp
  LIBS rebar_support_binding orva_ui orva_win orva_kit)
target_include_directories(rebar_bar_ui_row_dist_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/include
  ${CMAKE_SOURCE_DIR}/rebar/bar-ui/shell/tests)
add_dependencies(rebar_bar_ui_row_dist_tests pvreo_bar_dll pvreo_bar_tzr pvreo_reg catalogue_test_base catalogue_test_odbc
  bar_ui_test_plugin bar_ui_test_setview pvreo_help_res_tzr orva_hhctrl)
target_compile_definitions(rebar_bar_ui_row_dist_tests PRIVATE CATALOGUE_TEST_MODS="${ORVA_TEST_DIR}/catalogue_mods"
  BAR_UI_MODS="${ORVA_TEST_DIR}/bar_ui_mods")
