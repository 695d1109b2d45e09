# The main window's server and connection tables, pause, bandwidth limit and statistics tick,
# on the real download manager with test news servers on 127.0.0.1. No D-Bus.
tq_add_gui_test(tst_MainWindowServers SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_MainWindowServers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainWindowTestAccess.h ${CMAKE_CURRENT_LIST_DIR}/TotalSpeedHold.h LIBS tessaquill_testsupport TIMEOUT 240)
set_property(TEST tst_MainWindowServers APPEND PROPERTY ENVIRONMENT
  "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/tessaquill-session-bus"
  "DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent/tessaquill-system-bus")
# The statistics tick's download-list tool tip and launcher-entry progress, on a private session
# bus (the test starts itself under dbus-run-session).
tq_add_gui_test(tst_MainWindowTick SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_MainWindowTick.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainWindowTestAccess.h ${CMAKE_CURRENT_LIST_DIR}/TotalSpeedHold.h LIBS tessaquill_dbustestsupport TIMEOUT 120)

# The start hint after the first-run wizard, in German, on a real X server of the smaller size.
set(tq_hint_home ${CMAKE_BINARY_DIR}/test-home/tst_MainWindowServers_hint_1024x768)
file(MAKE_DIRECTORY ${tq_hint_home})
add_test(NAME tst_MainWindowServers_hint_1024x768
  COMMAND ${PROJECT_SOURCE_DIR}/tests/support/with-xvfb.sh 1024x768x24 $<TARGET_FILE:tst_MainWindowServers> startHintAfterTheWizard)
set_tests_properties(tst_MainWindowServers_hint_1024x768 PROPERTIES TIMEOUT 180 ENVIRONMENT
  "HOME=${tq_hint_home};QT_QPA_PLATFORM=xcb;TQ_TEST_DATA=${TQ_TEST_DATA_DIR};TQ_BIN_DIR=${CMAKE_RUNTIME_OUTPUT_DIRECTORY};XDG_CONFIG_HOME=${tq_hint_home}/.config;XDG_DATA_HOME=${tq_hint_home}/.local/share;XDG_CACHE_HOME=${tq_hint_home}/.cache;TESSAQUILL_VERSION_URL=http://127.0.0.1:1/version.txt;DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/tessaquill-session-bus;DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent/tessaquill-system-bus")
