# The main window in this process, built on the real download manager. No D-Bus: neither the
# desktop's session bus nor the machine's login manager is reached from here.
tq_add_gui_test(tst_MainWindow SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_MainWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainWindowTestAccess.h LIBS tessaquill_httptestsupport tessaquill_testsupport TIMEOUT 180)
set_property(TEST tst_MainWindow APPEND PROPERTY ENVIRONMENT
  "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/tessaquill-session-bus"
  "DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent/tessaquill-system-bus")
tq_add_clock_variants(tst_MainWindow FUNCTIONS versionCheckRequest)

# The wizard in front of the window after a first start with an NZB, on real X servers of two sizes.
foreach(tq_screen 1280x1024 1024x768)
  tq_add_xvfb_test(tst_MainWindow_wizard_${tq_screen} ${tq_screen} tst_MainWindow wizardStaysInFrontOfAnNzbAddedAtFirstStart TIMEOUT 180)
endforeach()
