tq_add_gui_test(tst_DialogSettings SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_DialogSettings.cpp)
tq_add_gui_test(tst_DialogSettingsProxy SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_DialogSettingsProxy.cpp)

# A refusal's box in front of the settings dialog on a real X server with a window manager
# (openbox), which decides what comes to the front.
set(tq_settings_openbox_home ${CMAKE_BINARY_DIR}/test-home/tst_DialogSettings_openbox)
file(MAKE_DIRECTORY ${tq_settings_openbox_home})
tq_register_test(tst_DialogSettings_openbox
  ${PROJECT_SOURCE_DIR}/tests/support/with-xvfb.sh 1280x1024x24 ${PROJECT_SOURCE_DIR}/tests/support/with-window-manager.sh
    $<TARGET_FILE:tst_DialogSettings> refusalInFrontOfTheDialog)
set_tests_properties(tst_DialogSettings_openbox PROPERTIES TIMEOUT 120 ENVIRONMENT
  "HOME=${tq_settings_openbox_home};QT_QPA_PLATFORM=xcb;TQ_TEST_DATA=${TQ_TEST_DATA_DIR};TQ_BIN_DIR=${CMAKE_RUNTIME_OUTPUT_DIRECTORY};XDG_CONFIG_HOME=${tq_settings_openbox_home}/.config;XDG_DATA_HOME=${tq_settings_openbox_home}/.local/share;XDG_CACHE_HOME=${tq_settings_openbox_home}/.cache")
