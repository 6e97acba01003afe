# The study layer's renderers, when nlohmann-json is there to build them.
if(TARGET study_render)
  osdemo_unit_test(study_render study_render)
endif()
