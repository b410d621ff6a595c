-- Parameter tables of the shop: maintained by the back office, read once when the till starts.
-- Tables read by their first row carry a numeric ID only so that every table has a key.

CREATE TABLE ParamEcf (
    CodEmpresa VARCHAR(2) NOT NULL,
    EncerramentoRapido CHAR(1), ValidarEst CHAR(1), AtualizaEst CHAR(1), HistCliBdServ CHAR(1),
    ImpDadosCliente CHAR(1), FocoQuant CHAR(1), DescontoItem CHAR(1), DescontoFinal CHAR(1),
    SolicitaVendedor CHAR(1), SolicitaVendedor2 CHAR(1), ImpRelGerZ CHAR(1), ImpDocAuxVenda CHAR(1),
    ImportaPedido CHAR(1), ImportaComanda CHAR(1), ImportaOrcamento CHAR(1), ImpMSGDocAux CHAR(1),
    AlterarCliente CHAR(1), AlterarPrazo CHAR(1), AlterarDescAcre CHAR(1), LibClieBloqueado CHAR(1),
    ImpOrcFechado CHAR(1), RateiaFrete CHAR(1), PrioridadeEstoqueECF CHAR(1), UsarIcmsPedido CHAR(1),
    GerarCXAPre CHAR(1), AgruparVendas CHAR(1), UsaPosto CHAR(1), ReimportaPedido CHAR(1),
    ImprimeReferencia CHAR(1), GravaCliente CHAR(1), CalculaJurosMedio CHAR(1), PermiteTrocoCheque CHAR(1),
    CdOperEcf VARCHAR(3), CdOperImp VARCHAR(3), CdOperLiqEcf VARCHAR(3), TipoOperPedOriginal VARCHAR(3),
    TpDocRecPad VARCHAR(2), CodServicoFrete VARCHAR(20), GrupoCombustivel VARCHAR(3), ConvenioNovartis VARCHAR(4),
    ContaCxaLiq VARCHAR(10), ContaCxaTrocoCheque VARCHAR(10), ContaCxaPrazo VARCHAR(10),
    Contacxsan VARCHAR(10), Contacxsup VARCHAR(10),
    PathCupomEmit VARCHAR(255), MensagemFixa VARCHAR(100), MensagemFixa2 VARCHAR(100), MensagemFixa3 VARCHAR(100),
    IPCDL VARCHAR(40), OperCDL VARCHAR(40), SenhaCDL VARCHAR(40), AcessoCDL VARCHAR(40),
    TelefoneContato VARCHAR(40), ClienteChequeDevolvido VARCHAR(40), GerarTrocoCredito VARCHAR(40),
    CreditoTrocoCheque VARCHAR(40),
    VendaSubsidio CHAR(1), UsarNomeAdmNaFormaPagto CHAR(1), UsaConsCDL CHAR(1), VendedorOperador CHAR(1),
    SincronizarVenda CHAR(1), ImportaSomentePedidoFaturado CHAR(1), UsaSistemaWeb CHAR(1),
    ExigeAberturaDia CHAR(1), ExigeImportacaoDav CHAR(1), UsaCartaoNovartis CHAR(1),
    SolicitaConfirmacaoPesagem CHAR(1), OrcVendaAssistida CHAR(1), UtilizaPrecoFormaPgto CHAR(1),
    PrioridadeMensagemFixa CHAR(1), VenderSomenteCodBarra CHAR(1), ImpNumMaqCupom CHAR(1),
    ImportaPedVlrLiquido CHAR(1), ControlaDoacoesEntidades CHAR(1), ImpAutRelGerencial CHAR(1),
    ImpAutDocAuxVenda CHAR(1), usacat52 CHAR(1), ImprimeGradeCupom CHAR(1),
    CondImpCupomVinculado INTEGER, ViasCupomVinculado INTEGER, TipoGerCupomEmit INTEGER,
    NumeroViasRecibo INTEGER, PortaCDL INTEGER, TimeOutCDL INTEGER, Carencia INTEGER,
    TipoRelGerencial INTEGER, TimerBuscaImpAut INTEGER,
    PercDescontoMaximo DOUBLE PRECISION,
    DadosCupomVinculado BLOB SUB_TYPE 1, DadosClienteConfigManual BLOB SUB_TYPE 1,
    RelGerenPorItens CHAR(1), GeraReceberFarmaciaPop CHAR(1),
    CONSTRAINT PK_PARAMECF PRIMARY KEY (CodEmpresa)
);

CREATE TABLE ParaWEB (
    Id INTEGER NOT NULL,
    ProdutosChip VARCHAR(255), ServPacoteDados VARCHAR(255), ServClaroPoc VARCHAR(255), ServPortabilidade VARCHAR(255),
    GrupoProdCel VARCHAR(3), GrupoAcessorios VARCHAR(3), GrupoProdModem VARCHAR(3),
    EmpresaReceber VARCHAR(2), NomeOperadora VARCHAR(30), UFOperadora VARCHAR(2), PrecoParcela VARCHAR(10),
    TipoVendaServTim VARCHAR(4),
    InfNumContrato CHAR(1), GeraRecFinancPDV CHAR(1), ServOperEcf CHAR(1),
    TamanhoContrato INTEGER, VenderSerialAntigo INTEGER,
    CONSTRAINT PK_PARAWEB PRIMARY KEY (Id)
);

CREATE TABLE ParaWEB2 (
    Id INTEGER NOT NULL,
    ExibeClaroTeste CHAR(1),
    CONSTRAINT PK_PARAWEB2 PRIMARY KEY (Id)
);

CREATE TABLE ParamPDV (
    CodEmpresa VARCHAR(2) NOT NULL,
    IdenBalancaCodBarra VARCHAR(1), TipoCodBarra VARCHAR(1), DigsRefCodBarra VARCHAR(2),
    DigsValorCodBarra VARCHAR(2), DecimaisCodBarra VARCHAR(2),
    CONSTRAINT PK_PARAMPDV PRIMARY KEY (CodEmpresa)
);

-- Not the same table as ParamPDV: the group stock check reads this one.
CREATE TABLE PARAPDV (
    Id INTEGER NOT NULL,
    ValidaestPorGrupo CHAR(1),
    CONSTRAINT PK_PARAPDV PRIMARY KEY (Id)
);

CREATE TABLE ParaFat (
    Id INTEGER NOT NULL,
    ClienteAtrasoNF CHAR(1), ChecaLimiteCliente CHAR(1), CtaCxaVdVista VARCHAR(10), CtaCxaVdPre VARCHAR(10),
    ControleSerie CHAR(1), ControleGrade CHAR(1), ControleLote CHAR(1), UsaAberturaCaixa CHAR(1),
    ClienteAv VARCHAR(8),
    PrecoPorFilial CHAR(1), ControlaProdutoFracionado CHAR(1), UtilizaControleEntrega CHAR(1),
    ModeloBalancaPDV VARCHAR(20), PrazosSemParcelas VARCHAR(255),
    CONSTRAINT PK_PARAFAT PRIMARY KEY (Id)
);

CREATE TABLE ParaCad (
    Id INTEGER NOT NULL,
    SenhaLibECF VARCHAR(20), BloqCgcInvCli CHAR(1), CodigoFeed1 VARCHAR(10), LiquidarDocAVistaRec CHAR(1),
    CodClienteEmp CHAR(1), codempresaprod CHAR(1), ConvenioFarmPopImp VARCHAR(4), ConvenioFarmacia VARCHAR(4),
    HabilitaCamposIntegCondPag CHAR(1), ControlaFarmaciaPopular CHAR(1), UsaFarmPopImp CHAR(1),
    CONSTRAINT PK_PARACAD PRIMARY KEY (Id)
);

CREATE TABLE ParaPesq (
    Id INTEGER NOT NULL,
    Chave1 VARCHAR(30), Chave2 VARCHAR(30), Chave3 VARCHAR(30),
    CONSTRAINT PK_PARAPESQ PRIMARY KEY (Id)
);

CREATE TABLE ParaRec (
    Id INTEGER NOT NULL,
    OpEntDocRec VARCHAR(3), TaxaJuros DOUBLE PRECISION, CarenciaJuros DOUBLE PRECISION,
    FinancClienteTodasFiliais CHAR(1),
    CONSTRAINT PK_PARAREC PRIMARY KEY (Id)
);

CREATE TABLE ParaTlm (
    Id INTEGER NOT NULL,
    PermiteVendaSemPlano CHAR(1), PedirMidiaPDV CHAR(1), IMPRIMEDAVIMPFISCAL CHAR(1),
    LimiteInferiorFone INTEGER, LimiteSuperiorFone INTEGER,
    tipodav INTEGER, BaixaEstGrvPDV CHAR(1), IntegGeral INTEGER,
    CONSTRAINT PK_PARATLM PRIMARY KEY (Id)
);

CREATE TABLE ParaLiv (
    Id INTEGER NOT NULL,
    EmiteMapaResumo CHAR(1),
    CONSTRAINT PK_PARALIV PRIMARY KEY (Id)
);

CREATE TABLE ParaPosto (
    Id INTEGER NOT NULL,
    CodConvenioCTF VARCHAR(4), ClienteConsumoProprio VARCHAR(8),
    ImpEncMsgPromo CHAR(1), UsaConcentrador CHAR(1), CorrigeLitragem CHAR(1), ExigeEncAbastManual CHAR(1),
    VisualizaStatusBomba CHAR(1),
    CONSTRAINT PK_PARAPOSTO PRIMARY KEY (Id)
);

CREATE TABLE ConfPesquisa (
    Tabela VARCHAR(20) NOT NULL,
    Campos VARCHAR(1000), SomenteFilialAtiva CHAR(1),
    CONSTRAINT PK_CONFPESQUISA PRIMARY KEY (Tabela)
);

CREATE TABLE FORMAPAGTOECF (
    CODIGO VARCHAR(4) NOT NULL,
    DESCRICAO VARCHAR(30), PRECOUTILIZAR INTEGER,
    CHEQUE CHAR(1), CHEQUESOMENTEAVISTA CHAR(1), DINHEIRO CHAR(1), RECEBER CHAR(1), CONVENIO CHAR(1),
    CARTAO CHAR(1), CARTAOSOMENTEDEBITO CHAR(1), TICKET CHAR(1), FINANCEIRA CHAR(1),
    CONSTRAINT PK_FORMAPAGTOECF PRIMARY KEY (CODIGO)
);

-- Settings the Convênio 57/95 file reads from the invoices' back office.
ALTER TABLE ParaFat ADD AvisarNOPErro CHAR(1), ADD TipoControleSubst CHAR(1), ADD ICMSBASEREDUZIDA CHAR(1);
ALTER TABLE ParaTlm ADD ICMSFreteEstado CHAR(1);
CREATE TABLE ParaNF (
    Id INTEGER NOT NULL,
    SolicitaMargemST CHAR(1), SOMARFRETECIFTOTALNF CHAR(1), ConsideraDescontoIPI CHAR(1),
    CalcBaseICMSImportacao INTEGER,
    CONSTRAINT PK_PARANF PRIMARY KEY (Id)
);

-- The text reports' print settings, one row per system, menu option, report number and
-- local configuration; the till writes the system printer's font size and zoom.
CREATE TABLE RelatorP (
    SISTEMA VARCHAR(20) NOT NULL, OPCAOMENU VARCHAR(60) NOT NULL, NUMERORELATORIO VARCHAR(5) NOT NULL,
    CONFIGLOCAL VARCHAR(60) NOT NULL,
    TAMANHOFORM INTEGER, LINHASRODAPE INTEGER, LINHASCABECALHO INTEGER, PORTA VARCHAR(60),
    COMPRESSAO CHAR(1), NEGRITO CHAR(1), EXPANDIDO CHAR(1), XL_P CHAR(1), IMPRESSORA VARCHAR(60),
    ESTILOWINDOWS CHAR(1), PAISAGEM CHAR(1), TamFonteWin INTEGER, Zoom INTEGER,
    CONSTRAINT PK_RELATORP PRIMARY KEY (SISTEMA, OPCAOMENU, NUMERORELATORIO, CONFIGLOCAL)
);
