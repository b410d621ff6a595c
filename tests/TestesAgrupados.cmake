# Registers a GoogleTest program's tests with ctest in groups: up to ten consecutive tests of
# one suite run in one process. Each process of a test program loads Qt, the rooms' libraries
# and often the embedded database engine; one process a test spent more time starting than
# testing. The listing is read when ctest starts (tests/ListaTestes.cmake), so a test added to
# a program shows without a new configure.
set(VORPANE_LISTA_TESTES ${CMAKE_CURRENT_LIST_DIR}/ListaTestes.cmake)
set(VORPANE_CUSTOS_TESTES ${CMAKE_CURRENT_LIST_DIR}/CustosTestes.cmake)

function(vorpane_testes_gtest target label)
  set(lista ${CMAKE_CURRENT_BINARY_DIR}/${target}_testes.cmake)
  file(GENERATE OUTPUT ${lista} CONTENT
"set(_vorpane_programa \"$<TARGET_FILE:${target}>\")
set(_vorpane_nome \"${target}\")
set(_vorpane_rotulo \"${label}\")
set(_vorpane_cache \"${CMAKE_CURRENT_BINARY_DIR}/${target}_lista.txt\")
include(\"${VORPANE_CUSTOS_TESTES}\")
include(\"${VORPANE_LISTA_TESTES}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${lista})
endfunction()
