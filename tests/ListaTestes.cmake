# Run by ctest (through the file vorpane_testes_gtest generates for each program): lists the
# program's tests and adds them in groups. Input: _vorpane_programa, _vorpane_nome,
# _vorpane_rotulo, _vorpane_cache and the cost table _vorpane_custos.
set(_tamanho_grupo 10)
string(REGEX REPLACE "^tests_" "" _prefixo "${_vorpane_nome}")

if(NOT EXISTS "${_vorpane_programa}")
  # Not built: a test that runs the missing program fails and names it.
  add_test("${_prefixo}/NAO_CONSTRUIDO" "${_vorpane_programa}")
  return()
endif()

# The listing is kept beside the program and read again only when the program is newer.
if(NOT EXISTS "${_vorpane_cache}" OR "${_vorpane_programa}" IS_NEWER_THAN "${_vorpane_cache}")
  set(ENV{QT_QPA_PLATFORM} offscreen)
  execute_process(COMMAND "${_vorpane_programa}" --gtest_list_tests
                  OUTPUT_VARIABLE _saida ERROR_VARIABLE _erros RESULT_VARIABLE _codigo TIMEOUT 60)
  if(NOT _codigo EQUAL 0)
    # The program's tests are unknown, so the run must fail here: running the listing again
    # as the test could pass and hide every test the program holds.
    string(REPLACE "'" "" _motivo "${_codigo} ${_erros}")
    add_test("${_prefixo}/LISTAGEM" /bin/sh -c
             "echo 'A listagem dos testes de ${_vorpane_nome} falhou: ${_motivo}' >&2; exit 1")
    return()
  endif()
  file(WRITE "${_vorpane_cache}" "${_saida}")
endif()
file(STRINGS "${_vorpane_cache}" _linhas)

function(_vorpane_custo teste saida)
  foreach(c IN LISTS _vorpane_custos)
    string(REGEX REPLACE "=[0-9]+$" "" padrao "${c}")
    string(REGEX REPLACE "^.*=" "" segundos "${c}")
    if(teste MATCHES "${padrao}")
      set(${saida} ${segundos} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${saida} "" PARENT_SCOPE)
endfunction()

set(_grupo "")
set(_suite_grupo "")
set(_numero_grupo 0)
macro(_vorpane_fecha_grupo)
  if(_grupo)
    if(_numero_grupo EQUAL 0)
      set(_nome "${_prefixo}/${_suite_grupo}")
    else()
      set(_nome "${_prefixo}/${_suite_grupo}[${_numero_grupo}]")
    endif()
    math(EXPR _numero_grupo "${_numero_grupo} + 1")
    string(REPLACE ";" ":" _filtro "${_grupo}")
    add_test("${_nome}" "${_vorpane_programa}" "--gtest_filter=${_filtro}")
    set_tests_properties("${_nome}" PROPERTIES LABELS "${_vorpane_rotulo}" TIMEOUT 600
                         ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    set(_grupo "")
  endif()
endmacro()

set(_suite "")
foreach(_linha IN LISTS _linhas)
  string(REGEX REPLACE "  #.*$" "" _linha "${_linha}")
  if(_linha MATCHES "^([^ ].*)\\.$")
    set(_suite "${CMAKE_MATCH_1}")
    continue()
  endif()
  if(NOT _linha MATCHES "^  ([^ ]+)")
    continue()
  endif()
  set(_teste "${_suite}.${CMAKE_MATCH_1}")
  _vorpane_custo("${_teste}" _segundos)
  if(_segundos)
    # A long test runs alone and starts first, so the run does not end on it. The long ones
    # start together, each with its children, so a loaded machine stretches them the most:
    # QuedaCaixa's 70 s took over 600 s there. Their limit grows with their cost; a hang
    # inside them is caught sooner by their own waits.
    math(EXPR _limite "${_segundos} * 20")
    if(_limite LESS 600)
      set(_limite 600)
    endif()
    add_test("${_prefixo}/${_teste}" "${_vorpane_programa}" "--gtest_filter=${_teste}")
    set_tests_properties("${_prefixo}/${_teste}" PROPERTIES LABELS "${_vorpane_rotulo}" TIMEOUT ${_limite}
                         COST ${_segundos} ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    continue()
  endif()
  list(LENGTH _grupo _n)
  if(NOT _suite STREQUAL _suite_grupo OR _n GREATER_EQUAL _tamanho_grupo)
    _vorpane_fecha_grupo()
    if(NOT _suite STREQUAL _suite_grupo)
      set(_numero_grupo 0)
      set(_suite_grupo "${_suite}")
    endif()
  endif()
  list(APPEND _grupo "${_teste}")
endforeach()
_vorpane_fecha_grupo()
