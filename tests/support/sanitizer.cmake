# The sanitizer builds only: a sanitizer's report in any program a test runs fails the test
# (fail-on-sanitizer-reports.sh, ProgramRunner), shown by tst_SanitizerReports, which runs the
# careless tests of tq_sanitizer_report_subject with a fault made on purpose in one program
# (tq_sanitizerreportmaker, loaded into the programs they run).
if(TQ_SANITIZE OR TQ_SANITIZE_THREAD)
  add_library(tq_sanitizerreportmaker MODULE ${CMAKE_CURRENT_LIST_DIR}/SanitizerReportMaker.cpp)
  add_dependencies(tessaquill_programtestsupport tq_sanitizerreportmaker)
  target_compile_definitions(tessaquill_programtestsupport PRIVATE
    TQ_SANITIZERREPORTMAKER_LIBRARY="$<TARGET_FILE:tq_sanitizerreportmaker>")

  add_executable(tq_sanitizer_report_subject ${CMAKE_CURRENT_LIST_DIR}/SanitizerReportSubject.cpp)
  target_link_libraries(tq_sanitizer_report_subject PRIVATE tessaquill_programtestsupport tessaquill_rartestsupport Qt5::Test)
  target_compile_definitions(tq_sanitizer_report_subject PRIVATE
    TQ_SANITIZERREPORTMAKER_LIBRARY="$<TARGET_FILE:tq_sanitizerreportmaker>")
  add_dependencies(tq_sanitizer_report_subject tessaquill unrar tq_manualjobstarter)

  tq_add_test(tst_SanitizerReports SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SanitizerReports.cpp TIMEOUT 300)
  target_compile_definitions(tst_SanitizerReports PRIVATE
    TQ_TEST_LAUNCHER="${TQ_TEST_LAUNCHER}")
  add_dependencies(tst_SanitizerReports tq_sanitizer_report_subject)
endif()
