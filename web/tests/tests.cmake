# The browser edition's tests, in the release build only (label "web"): the
# page is built first (web/build, which also makes ready Chromium and the Node
# modules), then each web/tests/test_*.py drives it against the native programs.
add_test(NAME web.page COMMAND ${PROJECT_SOURCE_DIR}/web/build --test-tools)
set_tests_properties(web.page PROPERTIES FIXTURES_SETUP web_page LABELS web TIMEOUT 1500)

file(GLOB web_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/test_*.py)
foreach(test_file ${web_tests})
  get_filename_component(test_name ${test_file} NAME_WE)
  add_test(NAME web.${test_name}
           COMMAND ${DEBIAN_PYTHON} -m pytest -q -p no:cacheprovider ${test_file}
           WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR})
  set_tests_properties(web.${test_name} PROPERTIES
    FIXTURES_REQUIRED web_page LABELS web
    ENVIRONMENT "OSDEMO_BIN=${CMAKE_BINARY_DIR}/bin;PYTHONPATH=${PROJECT_SOURCE_DIR}/tests/e2e;OSDEMO_WEB_PAGE=${PROJECT_SOURCE_DIR}/build/web/osdemo.html")
endforeach()
