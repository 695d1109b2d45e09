# The whole program, run as a process of its own, downloading a base64 attachment of a multipart
# article that the test news server serves cut inside a line, or whole.
tq_add_test(tst_ProgramCutAttachment SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ProgramCutAttachment.cpp
  ${PROJECT_SOURCE_DIR}/tests/engine/SegmentBodyWriter.cpp ${PROJECT_SOURCE_DIR}/tests/engine/SegmentBodyWriter.h
  LIBS tessaquill_testsupport tessaquill_programtestsupport TIMEOUT 600)
add_dependencies(tst_ProgramCutAttachment tessaquill)
