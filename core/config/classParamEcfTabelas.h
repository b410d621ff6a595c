#pragma once
// Settings held in the shop's parameter tables, one group per table, filled by the
// database interface right after it connects; until then they keep these defaults.
// Flag texts hold "S" or "N" as read; Booleans are true exactly when the column holds "S".
#include <QtCore/QString>
#include <QtCore/QStringList>

struct TParamTabelaEcf {
    QString GerarCXAPre;
    QString UsarIcmsPedido;
    QString CdOPerEcf;
    QString CdOperImp;
    QString TpDocRecPad;
    QString CodServicoFrete;
    QString CalculaJurosMedio;
    QString UsaPosto = QStringLiteral("N");
    QString ValidarEst;
    QString AtualizaEst;
    QString PathCupomEmit; // empty: no sales export
    bool ImpAutRelGerencial = false;
    bool ImpAutDocAuxVenda = false;
    int TimerBuscaImpAut = 0; // milliseconds
    int NumeroViasRecibo = 0;
    QString FocoQuant;
    QString DescontoItem;
    QString DescontoFinal;
    QString SolicitaVendedor;
    QString SolicitaVendedor2;
    QString ImpRelGerZ;
    QString ImpDocAuxVenda;
    QString ImportaPedido;
    QString ImportaComanda;
    QString ImportaOrcamento;
    bool OrcVendaAssistida = false;
    QString PrioridadeEstoqueECF;
    QString TipoOperPedOriginal;
    QString EncerramentoRapido;
    bool UtilizaPrecoFormaPgto = false;
    QString HistCliBdServ;
    QString ImpDadosCliente;
    QString ImpMSGDocAux;
    QString AlterarCliente;
    QString AlterarPrazo = QStringLiteral("N");
    QString AlterarDescAcre = QStringLiteral("S");
    QString ImpOrcFechado;
    int CondImpCupomVinculado = 0;
    QStringList DadosCupomVinculado;
    int ViasCupomVinculado = 0;
    QString LibClieBloqueado;
    int TipoGerCupomEmit = 0; // 0 writes the sales export file
    QString MensagemFixa;
    QString MensagemFixa2;
    QString MensagemFixa3;
    QString RateiaFrete;
    bool ImprimeGradeCupom = true;
    QString AgruparVendas;
    bool VendaSubsidio = false;
    bool UsarNomeAdmNaFormaPagto = false;
    QStringList DadosClienteConfigManual;
    QString GrupoCombustivel;
    QString CdOperLiqEcf;
    int PortaCDL = 0;
    QString IPCDL;
    QString OperCDL;
    QString SenhaCDL; // never log or show it
    QString AcessoCDL;
    bool UsaConsCDL = false;
    int TimeOutCDL = 0;
    QString ReimportaPedido = QStringLiteral("N");
    QString ImprimeReferencia;
    QString GravaCliente;
    bool VendedorOperador = false;
    QString ContaCxaLiq;
    QString PermiteTrocoCheque = QStringLiteral("N");
    QString ContaCxaTrocoCheque;
    bool UsaSistemaWeb = false;
    bool SincronizarVenda = false;
    bool ImportaSomentePedidoFaturado = true;
    QString ContaCxaPrazo;
    QString TelefoneContato;
    bool ExigeAberturaDia = false;
    bool ExigeImportacaoDav = false;
    bool UsaCartaoNovartis = false;
    QString ConvenioNovartis;
    bool SolicitaConfirmacaoPesagem = false;
    int Carencia = 0; // days
    double PercDescontoMaximo = 0;
    QString ClienteChequeDevolvido;
    QString GerarTrocoCredito;
    bool PrioridadeMensagemFixa = false;
    bool VenderSomenteCodBarra = false;
    bool ImpNumMaqCupom = false;
    QString CreditoTrocoCheque;
    bool ControlaDoacoesEntidades = false;
    int TipoRelGerencial = 0;
    bool ImportaPedVlrLiquido = false;
    bool usacat52 = false;
    QString Contacxsup;
    QString Contacxsan;
};

struct TParamTabelaWeb {
    QString ProdutosChip;
    QString GrupoProdCel;
    QString EmpresaReceber;
    QString NomeOperadora; // as read; TParamsEcf::GetNomeOperadora upper-cases it
    QString UFOperadora;
    bool GeraRecFinancPDV = false;
    bool InfNumContrato = true;
    QString GrupoAcessorios;
    int TamanhoContrato = 0;
    int VenderSerialAntigo = 0;
    QString PrecoParcela;
    bool ServOperEcf = false;
    QString ServPacoteDados;
    QString GrupoProdModem;
    QString ServClaroPoc;
    QString ServPortabilidade;
    QString TipoVendaServTim;
};

struct TParamTabelaWeb2 {
    bool ExibeClaroTeste = false;
};

// Scale bar codes; the texts are cut to the widths noted.
struct TParamTabelaPdv {
    QString IdenBalancaCodBarra; // 1 character; "?": no scale bar codes
    QString TipoCodBarra;        // 1 character
    QString DigsRefCodBarra;     // 2 characters
    QString DigsValorCodBarra;   // 2 characters
    QString DecimaisCodBarra;    // 2 characters
    int TamanhoCodBarra = 0;     // reference digits + value digits + 1
};

// ClienteAv lives in TParamsEcf, behind SetClienteAv.
struct TParamTabelaFat {
    QString CtaCxaVdVista;
    QString ClienteAtrasoNF;
    QString ChecaLimiteCliente;
    QString ControleSerie;
    QString ControleGrade;
    QString UsaAberturaCaixa = QStringLiteral("N");
    QString ControleLote;
    QString CtaCxaVdPre;
    bool PrecoPorFilial = false;
    bool ControlaProdutoFracionado = false;
    bool UtilizaControleEntrega = false;
};

struct TParamTabelaCad {
    QString SenhaLibECF; // never log or show it
    QString BloqCgcInvCli;
    QString codempresaprod;
    QString CodigoFeed1;
    QString LiquidarDocAVistaRec;
    QString CodClienteEmp;
    bool HabilitaCamposIntegCondPag = false;
    bool UsaFarmPopImp = false;
    QString ConvenioFarmPopImp;
    bool ControlaFarmaciaPopular = false;
    QString ConvenioFarmacia;
};

struct TParamTabelaPesq {
    QString Chave3; // product-search order, one letter per step
};

struct TParamTabelaRec {
    QString OpEntDocRec;
    double TaxaJuros = 0; // % a month
    double CarenciaJuros = 0;
    bool FinancClienteTodasFiliais = false;
};

struct TParamTabelaTlm {
    bool PermiteVendaSemPlano = false;
    int LimiteInferiorFone = 0;
    int LimiteSuperiorFone = 0;
    bool PedirMidiaPDV = false;
    bool IMPRIMEDAVIMPFISCAL = false;
};

struct TParamTabelaLiv {
    bool EmiteMapaResumo = true;
};

// Read only in fuel-station mode.
struct TParamTabelaPosto {
    bool ImpEncMsgPromo = false;
    QString CodConvenioCTF;
    bool UsaConcentrador = false;
    QString ClienteConsumoProprio;
    bool CorrigeLitragem = false;
    bool ExigeEncAbastManual = false;
    bool VisualizaStatusBomba = false;
};

// Read with the branch data only while UsaSistemaWeb is on.
struct TParamTabelaFiliais {
    QString Tabela;
};

// State that other parts set while the program runs.
struct TParamExecucao {
    QString FilialUsuario;            // table-file back end: branch of the logged user
    int TurnoAtual = 0;               // fuel station over table files
    QString TipoJuros;                // "C" compound, anything else simple; nothing fills it
    bool ChecaVendaAssistida = false; // an assisted-sale quote is in the coupon
    bool EmpresaSP = false;           // the company is in the state "SP"
};
