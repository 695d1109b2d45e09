# The server editor with its connection test, the first-run wizard and the end-of-queue dialog.
tq_add_gui_test(tst_ThreadTestConnection SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ThreadTestConnection.cpp
  LIBS tessaquill_testsupport TIMEOUT 120)
tq_add_gui_test(tst_DialogServerManagement
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_DialogServerManagement.cpp ${CMAKE_CURRENT_LIST_DIR}/ServerEditorForm.h
    ${CMAKE_CURRENT_LIST_DIR}/ShownImage.h
  LIBS tessaquill_testsupport TIMEOUT 180)
tq_add_gui_test(tst_DialogWizard SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_DialogWizard.cpp
  LIBS tessaquill_testsupport TIMEOUT 120)
tq_add_gui_test(tst_DialogShutdown SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_DialogShutdown.cpp)

# The editor's connection test against INN 2, started through the engine tests' script (needs
# root and inn2).
tq_add_gui_test(tst_DialogServerManagementInn2
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_DialogServerManagementInn2.cpp ${CMAKE_CURRENT_LIST_DIR}/ServerEditorForm.h
  LIBS tessaquill_testsupport TIMEOUT 180 LABELS interop)
target_compile_definitions(tst_DialogServerManagementInn2 PRIVATE
  TQ_INN2_SCRIPT="${PROJECT_SOURCE_DIR}/tests/engine/inn2-server.sh")

# The connection test's result box in front of the editor on a real X server with a window
# manager (openbox), which decides what comes to the front.
set(tq_openbox_home ${CMAKE_BINARY_DIR}/test-home/tst_DialogServerManagement_openbox)
file(MAKE_DIRECTORY ${tq_openbox_home})
tq_register_test(tst_DialogServerManagement_openbox
  ${PROJECT_SOURCE_DIR}/tests/support/with-xvfb.sh 1280x1024x24 ${PROJECT_SOURCE_DIR}/tests/support/with-window-manager.sh
    $<TARGET_FILE:tst_DialogServerManagement> resultBoxInFrontOfTheEditor)
set_tests_properties(tst_DialogServerManagement_openbox PROPERTIES TIMEOUT 180 ENVIRONMENT
  "HOME=${tq_openbox_home};QT_QPA_PLATFORM=xcb;TQ_TEST_DATA=${TQ_TEST_DATA_DIR};TQ_BIN_DIR=${CMAKE_RUNTIME_OUTPUT_DIRECTORY};XDG_CONFIG_HOME=${tq_openbox_home}/.config;XDG_DATA_HOME=${tq_openbox_home}/.local/share;XDG_CACHE_HOME=${tq_openbox_home}/.cache")
