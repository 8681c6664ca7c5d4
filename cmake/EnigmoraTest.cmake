# enigmora_add_test(NAME name SOURCES ... LIBS ... [GUI])
# One test executable per area. GUI tests run on Qt's offscreen platform so that
# they need no display; the platform is set here, never by hand.
function(enigmora_add_test)
  cmake_parse_arguments(T "GUI" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} enigmora_fixtures Qt6::Test)
  add_dependencies(${T_NAME} delivered_database)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set(env "QT_QPA_PLATFORM=offscreen")
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
endfunction()
