#pragma once
// TDmFireBird: the database interface on the shop's Firebird database, which the back
// office shares. One connection at a time is the work connection: the till's local
// database, or the back office's server database after TrocaParaServidor; every
// statement, procedure and transaction of the module runs on it. The server connection
// is attached only on demand, after its host answered a probe.
//
// Statements are made per call by CriaQuery and its kin and end with their scope.
// The connections' settings come from the settings object of the context ([CONEXAO] and
// [CONEXAOSERV]); passwords there are read only to attach. Runs on the user-interface
// thread only.
#include "core/interfaces/uDmPdvFisc.h"
#include "data/firebird/Conexao.h"
#include "data/firebird/Consulta.h"
#include "data/firebird/Procedimento.h"
#include "data/sql/kit/SelectProdutos.h"
#include "platform/Ping.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>

class TDataSetPesquisa;
class TAnexoVI;
class TItemNota;
class TR02;
class TR03;
class TR04;
class TR05;
class TR06;
class TR07;
class TParamsEcf;
namespace sql {
struct ChavesCupom;
class CancelamentoCupom;
class Transacao;
} // namespace sql

class TDmFireBird : public TDmPdvFisc {
public:
    // Whether the server's host answers; asked before every attach of a remote server.
    using SondaServidor = std::function<bool(const QString& host, const plataforma::OpcoesPing& opcoes)>;

    TDmFireBird();
    ~TDmFireBird() override;

    // Connects the local database, prepares the server connection, loads the
    // database-held settings and the phone-operator services. When the local database
    // cannot be opened it says so once, asks the program to end, and stops there.
    void Create() override;

    // Statements on the work connection, or on the server when it is wanted
    // (HistCliBdServ "S", or forca) and available now.
    std::unique_ptr<sql::Consulta> CriaQuery(const QString& sql);
    std::unique_ptr<sql::Consulta> CriaQueryServidor(const QString& sql, bool forca);
    using TipoProc = sql::Procedimento::Tipo;
    std::unique_ptr<sql::Procedimento> CriaStoredProc(const QString& nome, TipoProc tipo = TipoProc::Executavel);
    std::unique_ptr<sql::Procedimento> CriaStoredProcServidor(const QString& nome,
                                                              TipoProc tipo = TipoProc::Executavel);
    // A read-only model of a search grid or lookup list on the work connection.
    std::unique_ptr<TDataSetPesquisa> CriaDataSetPesquisa();

    TConexaoSql* RetornaConexaoLocal() override;
    TConexaoSql* RetornaConexaoServidor() override;
    bool ServidorDisponivel() override;
    // A server database apart from the work one, whose attachment a unit may join.
    bool ServidorSeparado() const;
    void TrocaParaServidor() override;
    void TrocaConexao(TConexaoSql* conexao, const QString& caminho) override;
    void DesconectaBancoLocal() override;
    void DesconectaBancoServidor() override;

    void IniciaTransacao(int transacao) override;
    void ConfirmaTransacao(int transacao) override;
    bool TransacaoAtiva() const override;
    void DesfazTransacao(int transacao) override;
    void PreparaTransacao(int transacao, const QString& descricao) override;
    int ResolveTransacoesPreparadas(const QString& descricao, bool confirma) override;
    QStringList TransacoesEmLimbo() override;
    bool ConexaoPerdida() const override;
    std::function<bool()> SondaConexaoTrabalho() override;

    void GeraIdentificadorTef(QString& identificador) override;
    int GeraCodigoSolicitacao() override;
    int RetornaCodigoSolicitacao() override;
    int BuscaTipoDav() override;

    // The parameter tables into the settings object.
    void CarregaParametros(TParamsEcf& params) override;

    // Product lookup: what the operator typed or scanned into a product ready for sale.
    std::unique_ptr<TProduto> BuscaProduto(const QString& codigoDigitado) override;
    // recusada: the label was read and refused after a message; nothing else may answer.
    std::unique_ptr<TProduto> BuscaProdutoBalanca(const QString& texto, bool* recusada = nullptr);
    std::unique_ptr<TProduto> BuscaProdutoGrade(const QString& codProd, const QString& codGrade);
    // The current row of a product statement; nil after a message when it has no tax code.
    std::unique_ptr<TProduto> MontaProduto(const sql::Consulta& produto);
    double CalculaQuantidadePreco(double preco, double valor) const;
    void BuscaTipoPisCofins(const QString& codClasFis, QString& tipo);

    // Stock, kit and serial checks (read only).
    bool VerificaEstoqueItem(TProduto& item) override;
    double ConsultaEstoque(TProduto& item) override;
    QList<double> ConsultaEstoques(const TColProdutos& produtos) override;
    double ConsultaEstoqueKit(const QString& codKit, QString& componenteLimitante) override;
    double EstoqueComponente(const QString& codProd);
    bool VerificaKit(const QString& codProd) override;
    std::unique_ptr<TComponentesKit> BuscaComponentesKit(const QString& codKit) override;
    bool VerificaServico(const QString& codProd) override;
    double BuscaQuantidadeNaoBaixada(const QString& codProd, const QString& codGrade) override;
    bool VerificaValidaEstoqueGrupo(const QString& codProd) override;
    bool VerificaNumeroSerie(const QString& codProd, const QString& numSerie) override;
    bool VerificaOrdemNumeroSerie(const QString& codProd, const QString& empresa, const QString& numSerie) override;

    // Register lookups: one record or short list; the ones that show a message say so.
    std::unique_ptr<TOperador> BuscaOperador(const QString& codOperador) override;
    std::unique_ptr<TCartao> BuscaCartao(const QString& codCartao) override;
    void BuscaCodigoProduto(const QString& codigoDigitado, QString& codProd) override;
    std::unique_ptr<TCliente> BuscaCliente(const QString& codCliente) override;
    std::unique_ptr<TVendedor> BuscaVendedor(const QString& codVendedor) override;
    std::unique_ptr<TCondPag> BuscaCondPag(const QString& codPrazo) override;
    std::unique_ptr<TConvenio> BuscaConvenio(const QString& codConvenio) override;
    void BuscaBanco(const QString& codBanco, QString& banco) override; // the bank's name
    std::unique_ptr<TTipoOperacao> BuscaTipoOperacao(const QString& codOperacao) override;
    std::unique_ptr<TColServicosCDL> BuscaServicosCdl(bool somenteSelecionados) override;
    // The bank's layout as stored; the record is left as it was when there is none.
    void BuscaConfLeitor(const QString& codBanco, TConfLeitor& leiaute) override;
    void InsereConfLeitor(TConfLeitor& leiaute) override;
    void AtualizaConfLeitor(TConfLeitor& leiaute) override;
    std::unique_ptr<TFinanciamento> BuscaFinanceira(const QString& codFinanceira) override;
    bool CarregaFotoProduto(const QString& codProd, QByteArray& foto) override;
    void CarregaImagemFundo(QByteArray& imagem) override;
    std::unique_ptr<TEmpresa> BuscaEmpresa() override;
    bool VerificaPrecoOperadora(const QString& referencia) override;
    void CadastraCliente(TCliente& cliente) override;
    bool VerificaClienteDuplicado(const QString& cpfCnpj) override;
    bool VerificaCadastroFilial(const QString& empresa) override;
    void VerificaMidia(const QString& codMidia, QString& codigo) override;
    int ContaProdutosAtivos(int tipo) override;
    std::unique_ptr<TColProdutos> BuscaProdutosAtivos(int tipo) override;
    std::unique_ptr<TFilial> BuscaFilial() override;
    double BuscaValorCampoProduto(const TColunaProduto& coluna, const QString& codProd) override;
    bool VerificaPromocaoPoc(int codPromocao) override;
    bool VerificaSegundoProdutoCustoZero(int codPromocao) override;
    bool VerificaEstado(const QString& estado) override;
    void BuscaDescricaoGrade(const QString& codProd, const QString& codGrade, QString& descricao) override;
    void BuscaClientePorCpf(const QString& cpf, QString& codCliente) override;

    // Tests give a fake; the program keeps the shared Ping.
    void DefineSondaServidor(SondaServidor sonda);

    // The item road, inside the item step's or the cancellation's transaction; a failed
    // write raises ErroBancoDados.
    bool GravaItemVenda() override;
    int VerificaSituacaoEncerra(const QString& empresa, const QString& pdv, const QString& cupom) override;
    void GravaOperacaoItem(const QString& operacao, int indiceItem) override;
    void ConfirmaItemVenda(int indiceItem) override;
    bool ItemGravado(int indiceItem) override;
    void BaixaEstoqueItem(int indiceItem) override;
    void EstornaEstoqueItem(TProduto& item) override;
    void AtualizaClienteMvGeral() override;
    void AtualizaClienteContSer() override;
    void BuscaClienteCupom(const QString& cupom, QString& codCliente) override;
    std::unique_ptr<TPedido> BuscaPedidoImportadoCupom() override;
    std::unique_ptr<TColProdutos> BuscaItensCupom() override;
    bool VerificaCupomGravado(const QString& cupom) override;
    std::unique_ptr<TColLotes> BuscaLotesProduto(const QString& empresa, const QString& codProd) override;
    void BuscaTurnoAtual(const QString& codVendedor, QString& turno) override;
    // The fuel station: nozzles, fuellings and their totalisers (MVABAST is shared with the
    // pump controller); the writes open no transaction, but ExcluiAbastecimento (one unit).
    std::unique_ptr<TColBicos> BuscaFechamentoBicos() override;
    std::unique_ptr<TColAbastecimento> BuscaAbastecimentosBico(const QString& codBico) override;
    std::unique_ptr<TColAbastecimento> BuscaPrecoAbastecimento(const QString& hora, const QString& bico,
                                                               const QDate& data) override;
    bool GravaAfericao(const QString& hora, const QString& bico, const QDate& data) override;
    bool GravaAbastecimento(const QString& data, const QString& hora, const QString& codBico,
                            const QString& descricaoCombustivel, const QString& codProd, const QString& codGrade,
                            const QString& situacao, const QString& usuario, double litros, double valor,
                            double precoUnitario, double desconto, double encerranteFinal = 0) override;
    bool ExcluiAbastecimento(const TColAbastecimento& abastecimentos) override;
    std::unique_ptr<TColBicos> BuscaEncerrantesDia(const QDate& data) override;
    std::unique_ptr<TColBicos> BuscaVolumesBicos(const QDate& data) override;
    std::unique_ptr<TColBicos> BuscaEncerrantesCupom() override;
    std::unique_ptr<TColBicos> BuscaEncerrantesPendentes() override;
    std::unique_ptr<TColAbastecimento> BuscaAbastecimentosPendentes() override;
    void VerificaBico(const QString& bicoDigitado, QString& codBico) override;
    std::unique_ptr<TAbastecimento> BuscaAbastecimento(const QString& hora, const QString& bico,
                                                       const QDate& data) override;
    std::unique_ptr<TColAbastecimento> BuscaVolumesVendidosBico() override;
    void BuscaStatusBico(const QString& bico, QString& status) override;
    // The fuel station's expenses, contract customers, freight letters and change cheques.
    std::unique_ptr<TColContaCx> BuscaContasDespesa() override;
    std::unique_ptr<QStringList> BuscaHistoricosPadrao() override;
    bool GravaDespesa(const QString& data, const QString& conta, const QString& historico, double total,
                      double valorChequeTroco, double valorDinheiro) override;
    double BuscaPrecoPromocionalGrade(const QString& codCliente, const QString& codProd) override;
    double BuscaPrecoPromocional(const QString& codCliente, const QString& codProd) override;
    bool VerificaClienteAutorizado(const QString& codCliente) override;
    bool VerificaPromocoesCliente(const QString& codCliente, const QString& codProd) override;
    bool BuscaLimitesPromocao(const QString& codCliente, const QString& codProd, double quantidade,
                              double valor) override;
    std::unique_ptr<TCursorLinhas> BuscaContratoCliente(const QString& codCliente) override;
    std::unique_ptr<TCursorLinhas> BuscaTransportadoras() override;
    bool VerificaCartaFreteNaoUsada(const QString& empresa, const QString& documento,
                                    const QString& codCliente) override;
    std::unique_ptr<TCursorLinhas> BuscaChequesTroco() override;
    void GravaChequeTroco(TCheque& cheque) override;
    // Card rows, the cheque register and the cash book.
    std::unique_ptr<TColCartoes> BuscaCartoesCupom(const QString& cupom) override;
    void GravaCartaoCupom(TCartao& cartao, const QString& cupom) override;
    void CancelaCartaoCupom(const QString& cupom, const QString& identificacao) override;
    bool VerificaChequeNaoInformado(TCheque& cheque) override;
    void GravaMovimentoCaixa(const QString& historico, const QString& documentoOrigem, double valor,
                             const QString& conta) override;
    // The next order number, zero-filled to the width; raises ErroBancoDados on failure.
    void GeraNumeroOrdem(int largura, QString& numero);
    // One cash-book row under the current order number; false, and nothing written,
    // without an account.
    bool InsereMovimentoCaixa(const QString& historico, const QString& origem, const QString& dc, double valor,
                              const QString& conta);
    const QString& NumeroOrdemAtual() const { return numeroOrdem_; }
    void DefineNumeroOrdemAtual(const QString& numero) { numeroOrdem_ = numero; }

    // Coupon checks and Farmácia Popular rows.
    bool VerificaCuponsGravados() override;
    bool VerificaMovimentosIntegracao() override;
    bool VerificaCaixaAberto() override;
    bool VerificaCupomAtivo(const QString& cupom, const QString& pdv, const QString& empresa) override;
    void CancelaFarmaciaPopular(const QString& empresa, const QString& pdv, const QString& cupom) override;
    void GravaFarmaciaPopular(const QString& empresa, const QString& pdvLongo, const QString& cupom,
                              const QString& cpfPaciente, const QString& crmMedico, const QString& uf,
                              const QString& numeroAutorizacao, const QString& nomePaciente, const QString& cancelado,
                              const QDate& dataReceita) override;
    void GravaItemFarmaciaPopular(const QString& empresa, const QString& pdv, const QString& cupom, const QString& item,
                                  const QString& codProd, const QString& codGrade, int quantidadeAutorizada,
                                  int posologia, double valorMinisterio, double valorPaciente) override;

    // Queries of the period sales file (open cursors the caller owns).
    std::unique_ptr<TCursorLinhas> BuscaUnidades(const QString& empresa, const QString& dataInicial,
                                                 const QString& dataFinal) override;
    std::unique_ptr<TCursorLinhas> BuscaProdutosVendidos(const QString& empresa, const QString& dataInicial,
                                                         const QString& dataFinal) override;
    std::unique_ptr<TCursorLinhas> BuscaNotasSaidaPeriodo(const QString& empresa, const QString& dataInicial,
                                                          const QString& dataFinal) override;
    std::unique_ptr<TCursorLinhas> BuscaItensNotaSaida(const QString& empresa, const QString& data,
                                                       const QString& numero) override;
    std::unique_ptr<TCursorLinhas> BuscaTotaisNotaSaida(const QString& empresa, const QString& data,
                                                        const QString& numero) override;
    std::unique_ptr<TCursorLinhas> BuscaReducoesZPeriodo(const QString& empresa, const QString& numSerie,
                                                         const QString& data) override;
    std::unique_ptr<TCursorLinhas> BuscaVendasProdutoDia(const QString& empresa, const QString& maquina,
                                                         const QString& data) override;
    std::unique_ptr<TCursorLinhas> BuscaTotalizadoresDia(const QString& empresa, const QString& maquina,
                                                         const QString& data) override;
    std::unique_ptr<TCursorLinhas> BuscaCuponsDia(const QString& empresa, const QString& maquina,
                                                  const QString& data) override;
    std::unique_ptr<TCursorLinhas> BuscaItensCupomDia(const QString& empresa, const QString& maquina,
                                                      const QString& cupom, const QString& data) override;
    std::unique_ptr<TCursorLinhas> BuscaCuponsItensPeriodo(const QString& empresa, const QString& maquina,
                                                           const QString& dataInicial,
                                                           const QString& dataFinal) override;
    std::unique_ptr<TCursorLinhas> BuscaResumoAliquotas(const QString& empresa, const QString& dataInicial,
                                                        const QString& dataFinal) override;
    std::unique_ptr<TCursorLinhas> BuscaValorInventario(const QString& empresa, const QString& dataInicial,
                                                        const QString& dataFinal) override;
    std::unique_ptr<TCursorLinhas> BuscaItensInventario(const QString& empresa, const QString& dataInicial,
                                                        const QString& dataFinal) override;
    // The printer's SINTEGRA.TXT into the Sintegra tables, all or nothing.
    bool GravaRegistrosSintegra() override;

    // The back office's register file, in a transaction of its own: on an attachment of its
    // own when the work connection is inside a unit, which the import never ends.
    void ImportaCadastrosArquivo(const QString& arquivo) override;
    // The PAF-ECF register (R01 to R07) of one machine, or of every machine when 0.
    std::unique_ptr<TColecaoAnexoVI> MontaAnexoVI(int maquina, const QDate& dataInicial,
                                                  const QDate& dataFinal) override;
    std::unique_ptr<TR02> MontaR02(const QString& maquina, int ordem, const QDate& ini, const QDate& fim);
    std::unique_ptr<TR03> MontaR03(const QString& maquina, int ordem, const QDate& ini, const QDate& fim);
    std::unique_ptr<TR04> MontaR04(const QString& maquina, int ordem, const QDate& ini, const QDate& fim);
    std::unique_ptr<TR05> MontaR05(const QString& maquina, int ordem, const QDate& ini, const QDate& fim);
    std::unique_ptr<TR06> MontaR06(const QString& maquina, int ordem, const QDate& ini, const QDate& fim);
    std::unique_ptr<TR07> MontaR07(const QString& maquina, int ordem, const QDate& ini, const QDate& fim);
    // "01T1700" for the first rate T1700, "F1" for F, other codes as they are.
    static QString CodigoTotalizadorR03(const QString& codigoAliquota, int sequencia);

    // Issued DAVs, sale orders of a period and the payment-means report.
    QString MontaSQLDavsEmitidos() const; // empty when no listed DAV kind is imported
    std::unique_ptr<TColDAVEmitidos> BuscaDavsEmitidos(const QString& dataInicial, const QString& dataFinal) override;
    int ContaDavsPeriodo(const QString& dataInicial, const QString& dataFinal) override;
    std::unique_ptr<TColecaoPedidos> BuscaPedidosPeriodo(bool comCupons, bool comDavs, const QDate& dataInicial,
                                                         const QDate& dataFinal) override;
    void GravaConfiguracaoRelatorio(const QString& sistema, const QString& opcaoMenu, const QString& configLocal,
                                    int tamFonteWin, int zoom) override;
    std::unique_ptr<QStringList> MontaRelatorioMeiosPagamento(const QDate& dataInicial,
                                                              const QDate& dataFinal) override;
    void GeraArquivoDav(const QDate& dataInicial, const QDate& dataFinal) override;

    // Hand-written outgoing invoices.
    void GravaNotaFiscal(TNotaFiscal& nota) override;
    void ExcluiNotaFiscal(const QString& numero, const QString& serie) override;
    std::unique_ptr<TNotaFiscal> BuscaNotaFiscal(const QString& numero, const QString& serie) override;
    QAbstractItemModel* AbreTransportadoras() override;
    QAbstractItemModel* RetornaDsTransportadoras() override;
    QAbstractItemModel* AbreOperacoesNota() override;
    QAbstractItemModel* RetornaDsOperacoesNota() override;

    // Whether this database's closing rows have the VlrCTF column.
    bool EncerraTemVlrCtf();
    // Whether demaisdocumentosecf keeps a receipt's payment (MeioPagamento, ValorPagamento).
    bool DocumentosTemPagamento();
    // Whether VendPdv tells an item cancelled by itself from one cancelled with its coupon
    // (CancelamentoItem).
    bool ItensTemCancelamentoItem();

    // Search grids and lookup lists: each operation's model belongs to the module and is
    // replaced at the operation's next call; the text #255 gives an empty model.
    QAbstractItemModel* PesquisaProdutos(const QString& texto) override;
    QAbstractItemModel* PesquisaProdutosCodigo(const QString& texto) override;
    // transacao: a read-only transaction to read the configuration in (see LeConfPesquisa).
    TSelectProdutos SelectProdutos(bool textoComCuringa, std::unique_ptr<sql::Transacao>* transacao = nullptr);
    QList<TColunaGrade> MontaColunasPesqProduto() override;
    QList<TColunaGrade> MontaColunasPesqCliente() override;
    QAbstractItemModel* PesquisaClientes(const TColunaCliente& coluna, const QString& texto) override;
    QString MontaSelectClientes();
    QAbstractItemModel* PesquisaGrades(const QString& codProd, int tipoGrade) override;
    void CarregaGradesProduto(QStringList& grades, const QString& grade, TProduto& item) override;
    QAbstractItemModel* AbreCondPag() override;
    QAbstractItemModel* RetornaDsCondPag() override;
    QAbstractItemModel* RetornaDsConvenios() override;
    QAbstractItemModel* RetornaDsCartoes() override;
    QAbstractItemModel* RetornaDsVendedores() override;
    QAbstractItemModel* RetornaDsMidias() override;
    QAbstractItemModel* RetornaDsPromocoes() override;
    QAbstractItemModel* RetornaDsCidades(const QString& estado) override;
    TDescricaoLookup ConfiguraLookupPromocoes() override;
    TDescricaoLookup ConfiguraLookupVendedores() override;
    TDescricaoLookup ConfiguraLookupCondPag() override;
    TDescricaoLookup ConfiguraLookupConvenios() override;
    TDescricaoLookup ConfiguraLookupCartoes() override;
    TDescricaoLookup ConfiguraLookupFinanceiras() override;
    TDescricaoLookup ConfiguraLookupEmpresas() override;
    TDescricaoLookup ConfiguraLookupMidias() override;
    TDescricaoLookup ConfiguraLookupCidades(const QString& estado) override;
    bool ContaFormasPagtoEcf() override;
    QAbstractItemModel* RetornaDsFormasPagtoEcf() override;
    QAbstractItemModel* AbreFormasPagtoEcf() override;
    QAbstractItemModel* RetornaDsPrecosOperadora(const QString& referencia, const QString& tabelaPreco,
                                                 const QString& codServico, int tipoPreco, const QDate& data) override;
    QAbstractItemModel* RetornaDsPrecosOperadoraPromocao(const QString& referencia, const QString& tabelaPreco,
                                                         const QString& codServico, int promocao, int tipoPreco,
                                                         const QDate& data) override;
    QAbstractItemModel* RetornaDsPrecosPromocao(const QString& referencia, const QString& tabelaPreco,
                                                int promocao) override;
    void BuscaGruposProdutos(TColProdutos& itens, QString& grupos) override;

    // Quotes and orders of the back office imported into the sale, and the payments they carry.
    QAbstractItemModel* PesquisaOrcamentos(const QString& dataInicial, const QString& dataFinal,
                                           const QString& codCliente, const QString& empresa) override;
    std::unique_ptr<TOrcamento> BuscaOrcamento(const QString& codOrcamento, const QString& empresa) override;
    std::unique_ptr<TColProdutos> BuscaItensOrcamento(const QString& codOrcamento, const QString& empresa) override;
    void CarregaPagamentosOrcamento(TEncerramento& encerramento) override;
    QAbstractItemModel* PesquisaPedidos(const QString& dataInicial, const QString& dataFinal, const QString& codCliente,
                                        const QString& empresa, const QString& tipoPedido) override;
    std::unique_ptr<TPedido> BuscaPedido(const QString& tipoPedido, const QString& codPedido,
                                         const QString& empresa) override;
    std::unique_ptr<TColProdutos> BuscaItensPedido(const QString& codPedido, const QString& tipoPedido,
                                                   const QString& codCliente, const QString& empresa) override;
    void CarregaPagamentosPedido(TEncerramento& encerramento) override;
    // The item is sold in the given unit, with that unit's stock conversion; a unit the
    // product does not list leaves the item as it was.
    void ConverteUnidade(TProduto& item, const QString& unidade);
    // The financings of a stored sale into the closing record; answers the financed amount
    // left out because the register does not know its finance company.
    double CarregaFinanciamentos(TEncerramento& encerramento, const QString& empresa, const QString& codigo,
                                 const QString& tipo);
    // The lots an order item took.
    std::unique_ptr<TColLotes> BuscaLotesPedido(const QString& codPedido, const QString& codProd);

    // Comandas: the open tab of a reference, closing the chosen ones with the coupon, their items.
    std::unique_ptr<TComanda> BuscaComanda(const QString& referencia) override;
    void FechaComandas(const QList<int>& codComandas) override;
    void BuscaItensComandas(const QList<int>& codComandas) override;
    QAbstractItemModel* RetornaDsComandas(const QString& empresa, int fechamento) override;

    // Fiscal day records: the Z reduction, withdrawals, printed documents, the day's reports.
    bool GravaReducaoZ(const TDadosReducaoZ& dados) override;
    bool GravaEcfGeral(const TDadosReducaoZ& dados) override;
    bool GravaDadosReducaoZ(const TDadosReducaoZ& dados) override;
    bool GravaReducaoZSemDados(const TReducaoZSemDados& z) override;
    QDate BuscaDiaSemReducao(const QString& numeroEcf, const QString& numSerie) override;
    bool VerificaReducaoZGravada(const QString& numSerie, const QString& data) override;
    std::unique_ptr<TDadosReducaoZ> BuscaUltimaReducaoZ(const QString& empresa, const QString& maquina,
                                                        const QString& numSerie) override;
    void BuscaCrz(const QString& data, QString& crz) override;
    bool GravaSangria(const TSangriaSuprimento& movimento) override;
    void GravaDocumentoEmitido(const TDemaisDocumentos& documento) override;
    bool DocumentoEmitidoGravado(const TDemaisDocumentos& documento) override;
    std::unique_ptr<TCursorLinhas> BuscaMaquinasEmpresa(const QString& empresa) override;
    bool VerificaMaquinaEmUso() override;
    bool VerificaDiaUnicoMovimento(const QString& empresa, const QString& maquina, const QDate& dataInicial) override;
    std::unique_ptr<TColRelGerencData> BuscaRelGerencialDia(const QString& data) override;
    std::unique_ptr<TColRelGerencAliquota> BuscaRelGerencialAliquotas(const QString& data) override;

    // The coupon's finalisation, inside the closing screen's transaction: closing row, sale
    // order, marks of the imported quote and order, payment documents, cash postings. Each
    // step raises ErroBancoDados; FinalizaCupomBanco shows why and answers false.
    bool FinalizaCupomBanco() override;
    void GravaEncerramento();
    void GravaPedido();
    void GravaItemPedido(TProduto& item);
    void GravaEncefat();
    void GravaDescricoesAvulsas();
    void AtualizaCodigoFeedOrcamento();
    void MarcaOrcamentoImportado();
    void MarcaPedidoImportado();
    void CancelaMovimentoPedidoImportado();
    void BaixaEstoquePedidoImportado();
    void GravaFarmaciaPopularCupom();
    void ExcluiDocumentosReceber(const QString& empresa, const QString& origem);
    void ExcluiConvEnceFat(const QString& empresa, const QString& tipoPedido, const QString& codPedido);
    void ExcluiMovimentoLotes(const QString& empresa, const QString& tipoMov, const QString& documento);
    void GravaDavTexto() override;
    void GravaCartaFrete(TCartaFrete& carta) override;
    void BaixaChequesTroco() override;
    // Payment documents and cash postings of the finalisation.
    void GravaReceber();
    void GravaCheques();
    void GravaConvenios();
    void GravaCartoes();
    void GravaConvEnceFat(const QString& empresa, const QString& tipoPedido, double valor, const QString& conveniado,
                          const QString& matricula, const QString& convenio, const QString& codPedido);
    void GravaFinanciamentos();
    void GravaReceberFinanciamento(const TFinanciamento& financiamento);
    void AtualizaCreditosUsados();
    void GravaCreditosUsados();
    void GravaCaixaVenda(const QString& conta, double valor);
    void GravaCaixaTrocoCheque(const QString& conta, double valor);
    void GravaCaixaConvenio(const QString& conta, double valor);
    void GravaCaixaCartao(const QString& conta, double valor);
    static void MontaCodigoDocumento(const QString& base, const QString& empresa, const QString& empresaReceber,
                                     QString& codigo);
    // The cash-sale and pre-dated amounts the finalisation posts at its end.
    double ValorVendaVista() const { return vlrVendaVista_; }
    double ValorPreDatado() const { return vlrPreDatado_; }
    // Delivery release of an imported quote.
    void AutorizaEntregaOrcamento();
    void AutorizaEntrega(const TOrcamento& orcamento);
    void AtualizaItensEntrega(int idEntregaC);

    // Receivables, credits and cheques of a customer or issuer; the due dates of the terms.
    bool VerificaClienteSemAtraso(const QString& codCliente) override;
    bool VerificaSacadoSemAtraso(const QString& cpfCnpj) override;
    bool VerificaLimiteCredito(const QString& codCliente, double valor) override;
    std::unique_ptr<TColDocuRec> BuscaDocumentosReceber(const QString& codCliente, const QString& codDocto,
                                                        const QDate& vencimentoInicial,
                                                        const QDate& vencimentoFinal) override;
    void BuscaCodigoEmitente(const QString& cpfCnpj, QString& codCliente) override;
    std::unique_ptr<TColCreditos> BuscaCreditosCliente(const QString& empresa, const QString& codCliente) override;
    bool GravaCredito(double valor) override;
    bool VerificaSemChequeDevolvido(const QString& cpfCnpj) override;
    std::unique_ptr<TColCheques> BuscaChequesEmitente(bool somenteDevolvidos, const QString& cpfCnpj) override;
    QDate CalculaVencimentoQuinzenal(int dia, int diasCarencia, const QDate& dataBase) override;
    QDate CalculaVencimentoMensal(int dia, int diasCarencia, const QDate& dataBase) override;
    QDate CalculaVencimentoSemanal(int diaSemana, int diasCarencia, const QDate& dataBase) override;

    // Coupon cancellation and start-up recovery; every step is keyed by the coupon it
    // cancels (sql::CancelamentoCupom), never by the PDV setting or the printer's cache.
    void CancelaCupomBanco() override;
    void GravaCupomCancelado(const TCabecalhoCupom& cupom) override;
    // `cabecalho`: what a coupon with no closing row gets it from, cancelled; the printer's
    // coupon in progress when null.
    void CancelaCupom(const sql::ChavesCupom& chaves, const TCabecalhoCupom* cabecalho = nullptr);
    // The coupon's closing row, with the figures the printer gave the coupon.
    void GravaCabecalhoCupom(const sql::ChavesCupom& c, const TCabecalhoCupom& cabecalho, bool cancelado);
    void RecuperaCuponsAbertos() override;
    void ReabreComandas() override;
    void ReabreComandas(const sql::ChavesCupom& c);
    bool RestauraAbastecimento(const QString& cupom, const QString& pdv, const QString& numeroItem,
                               const QString& horaAbastecimento) override;
    void RestauraAbastecimentosCupom() override;
    std::unique_ptr<TColProdutos> BuscaItensCupom(const sql::ChavesCupom& c);
    void EstornaEstoqueItem(TProduto& item, const sql::ChavesCupom& c, const QString& cliente);
    QString ClienteDoCupom(const sql::ChavesCupom& c); // ClienteAv when none or under AgruparVendas
    // Settlement of the closing record's receivable documents; both raise on failure.
    void BaixaDocumentoReceber() override;
    void GravaPagamentoLiquidacao() override;

    // What the last item reversal found of its coupon, for the coupon's cancellation.
    const QString& ClienteCupomCancelado() const { return clienteCupomCancelado_; }
    TPedido* PedidoCupomCancelado() const { return pedidoCupomCancelado_.get(); }

protected:
    std::unique_ptr<TConexaoSql> CriaConexaoPrincipal();
    std::unique_ptr<TConexaoSql> CriaConexaoServidor();
    void CarregaServicosOperadora();

private:
    friend class sql::CancelamentoCupom;
    // The settings object of the context; the module cannot work without it.
    static TParamsEcf& Params();
    TConexaoSql& ConexaoTrabalho() const;
    // What attaches that connection again: its path, and the user and password of the
    // settings group it came from.
    sql::ParametrosConexao ParametrosDe(const TConexaoSql& conexao) const;
    void Abre(TConexaoSql& conexao);
    void Acompanha(TConexaoSql& conexao);
    bool ServidorResponde(const QString& caminho) const;
    std::unique_ptr<TAnexoVI> MontaAnexoVIMaquina(const sql::Consulta& maquina, const QDate& ini, const QDate& fim);
    std::unique_ptr<sql::Consulta> AbreRegistroPeriodo(const QString& sql, const QString& maquina, const QDate& ini,
                                                       const QDate& fim);
    void GravaCabecalhoNota(const TNotaFiscal& nota);
    void GravaItemNota(const TNotaFiscal& nota, const TItemNota& item, int numero);
    void LeItensNota(TNotaFiscal& nota);
    QString CodigoProdutoSintegra(const QString& impresso);
    bool FalhaSintegra(const QString& motivo);
    void GravaSintegra60A(const QString& empresa);
    void GravaSintegra60D(const QString& empresa);
    void GravaSintegra60I(const QString& empresa);
    void GravaSintegra60M(const QString& empresa);
    void GravaSintegra60R(const QString& empresa);
    // `maquina` bound as :PMaquina when not null.
    std::unique_ptr<TCursorLinhas> AbreCursorPeriodo(const QString& sql, const QString& empresa, const QString& dataIni,
                                                     const QString& dataFim, const QString& maquina = QString());
    std::unique_ptr<TCursorLinhas> AbreCursorInventario(const QString& sql, const QString& empresa,
                                                        const QString& dataIni, const QString& dataFim);

    std::unique_ptr<TConexaoSql> local_;
    std::unique_ptr<TConexaoSql> servidor_;
    TConexaoSql* CnVorpane = nullptr;     // the work connection
    TConexaoSql* CnVorpaneServ = nullptr; // null when no server database is configured
    SondaServidor sonda_;
    QString clienteCupomCancelado_;
    std::unique_ptr<TPedido> pedidoCupomCancelado_;
    QString numeroOrdem_; // the current order number of the finalisation and cash postings
    // Steps of the finalisation that only it runs.
    void FinalizaPassos();
    void GravaCartoesTef();
    void GravaDocumentosPagamento();
    void GravaFarmaciaPopularDoConvenio();
    void InsereItemPedido(const TProduto& item, const QString& cliente);
    void InsereCheque(const TCheque& cheque, const QString& historico);
    // The credit statements' connection: the server, joined into the sale's transaction,
    // when it answers; else the work connection.
    std::unique_ptr<sql::Consulta> CriaQueryCredito(const QString& sql);
    double vlrVendaVista_ = 0; // cash-sale amount of the finalisation
    double vlrPreDatado_ = 0;  // pre-dated cash amount of the finalisation

    // Search grids and lookup lists.
    TDataSetPesquisa& NovaPesquisa(const QString& operacao);
    TDataSetPesquisa& AbrePesquisa(const QString& operacao, const QString& sql);
    // The operation's model while it is open, else null.
    TDataSetPesquisa* PesquisaAberta(const QString& operacao) const;
    // The real columns of a table on the work connection, upper case, read once.
    const QStringList& ColunasTabela(const QString& tabela);
    struct ConfPesquisa {
        QString campos;
        QString somenteFilialAtiva;
        std::optional<QStringList> cstIsentos; // read only when asked (see TEntradaSelectProdutos)
    };
    // Read in *transacao when given, which stays running for the search it decides;
    // else in a read-only transaction of its own.
    ConfPesquisa LeConfPesquisa(const QString& tabela, std::unique_ptr<sql::Transacao>* transacao = nullptr,
                                bool comCstIsentos = false);
    QAbstractItemModel* PesquisaProdutosPor(const QString& operacao, const QString& texto);
    QAbstractItemModel* AbrePrecosOperadora(const QString& operacao, const QString& complemento,
                                            const QString& referencia, const QString& tabelaPreco,
                                            const QString& codServico, int tipoPreco, const QDate& data, int promocao);
    QString StatementGrades(int tipoGrade, bool comGrade) const;
    QString ComandasJaFechadas(const QList<int>& codComandas);
    std::unique_ptr<TProduto> ItemComanda(const sql::Consulta& linha);
    // Quote and order imports.
    std::unique_ptr<TProduto> ItemOrcamento(const sql::Consulta& linha);
    double CarregaConveniosOrcamento(TEncerramento& encerramento, const QString& documento);
    void DivideRestoOrcamento(TEncerramento& encerramento, double naoCarregado);
    double ParcelaEntradaOrcamento(const TOrcamento& orcamento);
    void PagamentoRapidoOrcamento(TEncerramento& encerramento);
    void CarregaReceberOrcamento(TEncerramento& encerramento);
    void CarregaParcelasOrcamento(TEncerramento& encerramento);
    std::unique_ptr<QStringList> BuscaSeriaisPedido(const sql::Consulta& linha, const QString& codPedido,
                                                    const QString& tipoPedido, const QString& codCliente,
                                                    const QString& empresa);
    void CarregaItemPedido(const sql::Consulta& linha, const QString* numSerie, TColProdutos& itens);
    bool AplicaIcmsPedido(TProduto& item, const sql::Consulta& linha);
    void CarregaReceberPedido(TEncerramento& encerramento);
    void CarregaParcelasPedido(TEncerramento& encerramento);
    void CarregaChequesPedido(TEncerramento& encerramento, const QString& origem);
    void CarregaConveniosPedido(TEncerramento& encerramento);
    void CarregaCartoesPedido(TEncerramento& encerramento);
    std::map<QString, std::unique_ptr<TDataSetPesquisa>> pesquisas_;
    std::map<std::pair<const TConexaoSql*, QString>, QStringList> colunasTabela_;
    // A receipt's payment this database cannot keep was shown once; the later ones are logged.
    bool avisouPagamentoNaoGravado_ = false;
};
