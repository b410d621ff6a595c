# Read by ctest after the tests of a folder are listed. A run with no timings of an earlier
# one (a clean clone on CI) starts tests in their declared order, which puts the long
# crash suites last and ends the run on them alone; a COST makes ctest start them first.
# ctest keeps no timings for the parameterised rows (their names hold spaces), so they get
# one here on every run. Each entry is "pattern=seconds", seconds as measured on 8 cores.
set(_vorpane_custos
  "^QuedaCaixa\\.=70"
  "^ItemVendaQueda\\.ItensReconhecidos=70"
  "^QuedaDbf\\.MortaDepoisDeCadaEscrita=55"
  "^DuasCaixas\\.=48"
  "^PostoDuasCaixas\\.=36"
  "^DigitacaoAntecipada\\.=34"
  "^PesquisasDbf\\.ProdutosAbrem=30"
  "^QuedaDbf\\.MortaEmCadaPasso=29"
  "^ProgramaVorpane\\.InicioRecusado=24"
  "^QuedaFechamentoDbf\\.=21"
  "^DmDBF\\.RegistroPreso=20"
  "/QuedaPorFamilia\\.=16"
  "^VendaFarmaciaPopular\\.=15"
  "^VendaCartaoTef\\.=15"
  "^ImportaDAVMutacao\\.=15"
  "^IndiceNtxTeste\\.ChavesAleatorias=14"
  "^MutacoesTeste\\.Cabecalhos=14")

# gtest_discover_tests leaves the names of each program's tests in <program>_TESTS.
get_cmake_property(_vorpane_variaveis VARIABLES)
foreach(_vorpane_lista IN LISTS _vorpane_variaveis)
  if(NOT _vorpane_lista MATCHES "^tests_.*_TESTS$")
    continue()
  endif()
  foreach(_vorpane_teste IN LISTS ${_vorpane_lista})
    foreach(_vorpane_custo IN LISTS _vorpane_custos)
      string(REGEX REPLACE "=[0-9]+$" "" _vorpane_padrao "${_vorpane_custo}")
      string(REGEX REPLACE "^.*=" "" _vorpane_segundos "${_vorpane_custo}")
      if(_vorpane_teste MATCHES "${_vorpane_padrao}")
        set_tests_properties("${_vorpane_teste}" PROPERTIES COST ${_vorpane_segundos})
        break()
      endif()
    endforeach()
  endforeach()
endforeach()
