# The one way files are written aside, shared by the program and its unrar.
tq_add_test(tst_WriteAside SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_WriteAside.cpp)
