# The long tests, read by tests/ListaTestes.cmake when ctest lists a program's tests. A run
# with no timings of an earlier one (a clean clone on CI) starts tests in their declared
# order, which would put the long crash suites last and end the run on them alone; each of
# these runs alone with a COST, which makes ctest start it first. Each entry is
# "pattern=seconds" (matched against Suite.Test), seconds as measured on 8 cores.
set(_vorpane_custos
  "^QuedaCaixa\\.=70"
  "^ItemVendaQueda\\.ItensReconhecidos=70"
  "^QuedaDbf\\.MortaDepoisDeCadaEscrita=55"
  "^DuasCaixas\\.=48"
  "^PostoDuasCaixas\\.=36"
  "^Secao/LojaDoLeiame\\.=100"
  "^DigitacaoAntecipada\\.=34"
  "^Falhas/RespostaNoLimite\\.=25"
  "^QuedaServidor\\.=25"
  "^Estados/StatusCaixaLivre\\.=25"
  "^Pontos/LiquidacaoInterrompida(Servidor)?\\.=20"
  "^Familias/DiaFiscal\\.=30"
  "^Trocas/DocumentosDoLeiame\\.=20"
  "^Trocas/DenominacaoDocumentos(Servidor)?\\.=20"
  "^Impressoras/DocumentoAbertoNoInicio\\.=17"
  "^PastaDemoTest\\.=20"
  "^Trocas/(PastaDemoTroca|CaixaDaLoja)\\.=8"
  "^Impressoras/PassoRecusado\\.=13"
  "^Impressoras/DiaSemVendas\\.=15"
  "^PesquisasDbf\\.ProdutosAbrem=30"
  "^QuedaDbf\\.MortaEmCadaPasso=29"
  "^ProgramaVorpane\\.InicioRecusado=24"
  "^QuedaFechamentoDbf\\.=21"
  "^DmDBF\\.RegistroPreso=20"
  "/QuedaPorFamilia\\.=16"
  "^VendaFarmaciaPopular\\.=15"
  "^VendaCartaoTef\\.=15"
  "^DiaDbfPorTeclas\\.=15"
  "^Telas/JanelaTefNaTela\\.=15"
  "^ImportaDAVMutacao\\.=15"
  "^IndiceNtxTeste\\.ChavesAleatorias=14"
  "^MutacoesTeste\\.Cabecalhos=14")
