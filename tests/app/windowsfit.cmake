# Every window and dialog in every shipped language, at its default size, shows its texts whole.
tq_add_gui_test(tst_WindowsFitTheirTexts SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_WindowsFitTheirTexts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowTestFixture.h TIMEOUT 240)
set_property(TEST tst_WindowsFitTheirTexts APPEND PROPERTY ENVIRONMENT
  "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/tessaquill-session-bus"
  "DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent/tessaquill-system-bus")

# The main window on a screen of 1024 x 768 (a real X server: the offscreen screen is 800 x 600).
tq_add_xvfb_test(tst_WindowsFitTheirTexts_1024x768 1024x768 tst_WindowsFitTheirTexts mainWindowOpensOnTheScreen TIMEOUT 240)

# The main window beside eight mounted drives of long paths, on screens of 1280 x 1024 and 1024 x 768.
foreach(tq_screen 1280x1024 1024x768)
  tq_add_xvfb_test(tst_WindowsFitTheirTexts_drives_${tq_screen} ${tq_screen} tst_WindowsFitTheirTexts
    mainWindowFitsTheScreenBesideManyDrives TIMEOUT 240)
endforeach()
