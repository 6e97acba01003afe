# The instructor tools' comparison, when the tools are built.
if(TARGET grading)
  osdemo_unit_test(compare grading)
endif()
