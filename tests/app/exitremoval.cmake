# The exit's clearing of the download folders of NZBs removed during the run, on the window built
# offscreen with the real engine and an exFAT disk that stalls. One exit per test program: it
# stops the process's download manager for good. No D-Bus.
tq_add_gui_test(tst_MainWindowExitRemoval SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_MainWindowExitRemoval.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainWindowTestAccess.h TIMEOUT 180)
set_property(TEST tst_MainWindowExitRemoval APPEND PROPERTY ENVIRONMENT
  "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/tessaquill-session-bus"
  "DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent/tessaquill-system-bus")
