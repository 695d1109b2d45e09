# The views post-processing reads, made and removed off the window's thread.
tq_add_test(tst_NzbInputViews SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_NzbInputViews.cpp TIMEOUT 300)
