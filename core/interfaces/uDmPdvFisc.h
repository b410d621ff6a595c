#pragma once
// TDmPdvFisc: the database interface of the till. Every part reads and writes shop data
// only through the one instance in the context (DmPdvFisc()). Each operation has a
// do-nothing default, so a back end overrides only what it supports; callers take a
// default answer (null, false, 0, empty) as "nothing found" or "refused", never as an error.
//
// Conventions every back end follows:
// - Writes on the sale road run between IniciaTransacao and ConfirmaTransacao/DesfazTransacao
//   of the caller and report a failure by raising ErroBancoDados, whose text names what
//   failed and ends with the database's reason; the caller rolls back.
// - Lookups and checks show their own message through MostraMensagem and answer null or
//   false; the caller then only stops.
// - Records and lists returned are new and the caller's. A model (the rows of a search
//   or a list) belongs to the module and stays valid until the same operation runs again;
//   without data it has no rows (never null). A fiscal-file query is a row cursor that
//   the caller owns.
// - IniciaTransacao while one is active does nothing (callers rely on it); DesfazTransacao
//   without one does nothing.
#include "core/config/ErroComCausa.h"
#include "core/config/IBancoFuncoes.h"
#include "core/interfaces/ColunasPermitidas.h"

#include <QtCore/QByteArray>
#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <functional>
#include <memory>
#include <stdexcept>

class QAbstractItemModel;
class TAbastecimento;
struct TCabecalhoCupom;
class TCartaFrete;
class TCartao;
class TCheque;
class TCliente;
class TColAbastecimento;
class TColBicos;
class TColCartoes;
class TColCheques;
class TColContaCx;
class TColCreditos;
class TColDAVEmitidos;
class TColDocuRec;
class TColecaoAnexoVI;
class TColecaoPedidos;
class TColLotes;
class TColProdutos;
class TColRelGerencAliquota;
class TColRelGerencData;
class TColServicosCDL;
class TColServicosTim;
class TComanda;
class TComponentesKit;
class TCondPag;
class TConexaoSql; // the data/sql layer's attachment
class TConfLeitor;
class TConvenio;
class TDemaisDocumentos;
class TEmpresa;
class TEncerramento;
class TFilial;
class TFinanciamento;
class TItensVendidos;
class TNotaFiscal;
class TOperador;
class TOrcamento;
class TParamsEcf;
class TPedido;
class TProduto;
class TSangriaSuprimento;
class TSintegra;
class TTipoOperacao;
class TVendedor;

// What a write on the sale road raises. causaConhecida: the text names the database's cause
// in Portuguese (the database's own failure carried it).
class ErroBancoDados : public ErroComCausa {
public:
    explicit ErroBancoDados(const QString& texto, bool causaConhecida = false)
        : ErroComCausa(texto.toStdString()), texto_(texto), causaConhecida_(causaConhecida)
    {
    }
    const QString& Texto() const { return texto_; }
    bool CausaConhecida() const override { return causaConhecida_; }

private:
    QString texto_;
    bool causaConhecida_;
};

// A fiscal-file query: open, positioned on its first row, owned by the caller.
class TCursorLinhas {
public:
    virtual ~TCursorLinhas() = default;
    virtual bool Eof() const = 0;
    virtual void Next() = 0;
    virtual QVariant FieldByName(const QString& campo) const = 0;
};

// What a lookup combo needs: the module's model, the key field and the list field(s)
// ("CodVendedor;Nome"). The dialog applies it.
struct TDescricaoLookup {
    QAbstractItemModel* fonte = nullptr;
    QString campoChave;
    QString camposLista;
};

// One column of a search grid.
struct TColunaGrade {
    QString campo;
    QString titulo;
    int largura = 0;
};

// A Z whose printer's driver gives none of its data: what the till knows of it, kept so that
// the files of later months know its day, its COO and the printer's grand total.
struct TReducaoZSemDados {
    QString numSerie;
    QString numeroEcf;
    QDate movimento; // the day the Z closed
    qint64 coo = 0;  // the Z's own COO; 0 when not known
    QString cro;
    double grandeTotal = -1; // the printer's answer; below 0 when its driver reads none
};

class TDmPdvFisc : public IBancoFuncoes {
public:
    TDmPdvFisc();
    virtual ~TDmPdvFisc();
    TDmPdvFisc(const TDmPdvFisc&) = delete;
    TDmPdvFisc& operator=(const TDmPdvFisc&) = delete;

    // Construction step, called once by the factory: a back end runs the base part, then
    // connects and loads the database-held settings (CarregaParametros).
    virtual void Create();

    virtual TConexaoSql* RetornaConexaoLocal();
    virtual TConexaoSql* RetornaConexaoServidor();
    virtual std::unique_ptr<TColProdutos> BuscaItensCupom(); // never null
    virtual void TrocaParaServidor();
    virtual double ConsultaEstoque(TProduto& item);
    // The stock of each product of the list, in its order: ConsultaEstoque, except that a
    // product named without a grade of its own counts every grade it is kept in. A back end
    // reads them all at once; the default asks product by product.
    virtual QList<double> ConsultaEstoques(const TColProdutos& produtos);
    virtual bool CarregaFotoProduto(const QString& codProd, QByteArray& foto);
    virtual std::unique_ptr<TColRelGerencData> BuscaRelGerencialDia(const QString& data);
    virtual std::unique_ptr<TColRelGerencAliquota> BuscaRelGerencialAliquotas(const QString& data);
    virtual void BuscaClienteCupom(const QString& cupom, QString& codCliente);
    virtual std::unique_ptr<TPedido> BuscaPedidoImportadoCupom();
    virtual std::unique_ptr<TColCartoes> BuscaCartoesCupom(const QString& cupom);
    virtual std::unique_ptr<TOperador> BuscaOperador(const QString& codOperador);
    virtual std::unique_ptr<TCartao> BuscaCartao(const QString& codCartao);
    virtual void CarregaParametros(TParamsEcf& params);
    // The product lookup reads no more of a typed code than this; the product box holds as
    // much, so a pasted flood cannot hide what the lookup will use.
    static constexpr int kTamanhoCodigoDigitado = 20;
    virtual std::unique_ptr<TProduto> BuscaProduto(const QString& codigoDigitado);
    virtual void BuscaCodigoProduto(const QString& codigoDigitado, QString& codProd);
    virtual std::unique_ptr<TCliente> BuscaCliente(const QString& codCliente);
    virtual std::unique_ptr<TVendedor> BuscaVendedor(const QString& codVendedor);
    virtual std::unique_ptr<TCondPag> BuscaCondPag(const QString& codPrazo);
    virtual std::unique_ptr<TConvenio> BuscaConvenio(const QString& codConvenio);
    virtual void BuscaBanco(const QString& codBanco, QString& banco);
    virtual std::unique_ptr<TTipoOperacao> BuscaTipoOperacao(const QString& codOperacao);
    virtual bool GravaItemVenda();
    virtual void GravaOperacaoItem(const QString& operacao, int indiceItem); // "I" or "E"
    // The coupon's closing row: 0 none, 1 open, 2 finalised, 3 cancelled (a back end that keeps
    // no cancelled rows never answers 3).
    virtual int VerificaSituacaoEncerra(const QString& empresa, const QString& pdv, const QString& cupom);
    virtual void ConfirmaItemVenda(int indiceItem);
    // After a commit of the item step that failed: whether the item's row is recorded,
    // asked once the transaction that wrote it has ended, so the answer is its outcome.
    // Raises when the database cannot tell. A database whose failed commit never lands
    // answers false.
    virtual bool ItemGravado(int /*indiceItem*/) { return false; }
    virtual void BaixaEstoqueItem(int indiceItem);
    virtual void EstornaEstoqueItem(TProduto& item);
    virtual void IniciaTransacao(int transacao);
    virtual void ConfirmaTransacao(int transacao);
    virtual void DesfazTransacao(int transacao);
    // A transaction of the work connection is active (a section must not start its own
    // inside another's, or its commit would commit the other's work).
    virtual bool TransacaoAtiva() const { return false; }
    // The running transaction's first commit phase, taken just before a device commits the
    // same work (the printer closing the coupon): a till stopped before the second phase
    // leaves it whole under descricao, and the next start commits or rolls it back by what
    // the device did. Its rows stay locked until then. The count resolved.
    virtual void PreparaTransacao(int /*transacao*/, const QString& /*descricao*/) {}
    virtual int ResolveTransacoesPreparadas(const QString& /*descricao*/, bool /*confirma*/) { return 0; }
    // The descriptions of the transactions in limbo where ResolveTransacoesPreparadas reaches
    // (every till's, and other work's); a database out of reach is left out.
    virtual QStringList TransacoesEmLimbo() { return {}; }
    // The work connection's attachment was lost (a server that went away or stopped
    // answering): the next statement attaches again.
    virtual bool ConexaoPerdida() const { return false; }
    // Whether the work connection's server answers now, asked on an attachment of its own and
    // bounded as every call to it is, so it may run on another thread while the till waits
    // for nothing: empty when the work connection is no server's (nothing there can stall).
    virtual std::function<bool()> SondaConexaoTrabalho() { return {}; }
    virtual bool FinalizaCupomBanco();
    virtual void CancelaCupomBanco(); // raises ErroBancoDados when a step fails
    // The cancellation of a coupon the printer cancelled while the database could not take
    // it, recorded now by the coupon's own number in the caller's transaction: what
    // CancelaCupomBanco does, and a coupon that never got its closing row gets one, cancelled,
    // from what `cupom` kept. One already recorded cancelled is left alone. Raises
    // ErroBancoDados.
    virtual void GravaCupomCancelado(const TCabecalhoCupom& cupom);
    virtual void AtualizaClienteMvGeral();
    virtual QAbstractItemModel* AbreCondPag();
    virtual QAbstractItemModel* PesquisaProdutos(const QString& texto);
    virtual QAbstractItemModel* PesquisaProdutosCodigo(const QString& texto);
    virtual QAbstractItemModel* PesquisaClientes(const TColunaCliente& coluna, const QString& texto);
    virtual QAbstractItemModel* PesquisaGrades(const QString& codProd, int tipoGrade);
    virtual QAbstractItemModel* RetornaDsCondPag();
    virtual QAbstractItemModel* RetornaDsConvenios();
    virtual QAbstractItemModel* RetornaDsCartoes();
    virtual QAbstractItemModel* RetornaDsVendedores();
    virtual QAbstractItemModel* RetornaDsMidias();
    virtual TDescricaoLookup ConfiguraLookupPromocoes();
    virtual TDescricaoLookup ConfiguraLookupVendedores();
    virtual TDescricaoLookup ConfiguraLookupCondPag();
    virtual TDescricaoLookup ConfiguraLookupConvenios();
    virtual TDescricaoLookup ConfiguraLookupCartoes();
    virtual TDescricaoLookup ConfiguraLookupFinanceiras();
    virtual TDescricaoLookup ConfiguraLookupEmpresas();
    virtual TDescricaoLookup ConfiguraLookupMidias();
    virtual bool VerificaEstoqueItem(TProduto& item);
    virtual bool VerificaDiaUnicoMovimento(const QString& empresa, const QString& maquina, const QDate& dataInicial);
    virtual bool VerificaClienteSemAtraso(const QString& codCliente);
    virtual bool VerificaLimiteCredito(const QString& codCliente, double valor);
    bool ServidorDisponivel() override;
    virtual void GeraIdentificadorTef(QString& identificador);
    virtual std::unique_ptr<TColProdutos> BuscaItensOrcamento(const QString& codOrcamento, const QString& empresa);
    virtual std::unique_ptr<TColProdutos> BuscaItensPedido(const QString& codPedido, const QString& tipoPedido,
                                                           const QString& codCliente, const QString& empresa);
    virtual void BuscaItensComandas(const QList<int>& codComandas);
    virtual std::unique_ptr<TColServicosCDL> BuscaServicosCdl(bool somenteSelecionados);
    virtual std::unique_ptr<TOrcamento> BuscaOrcamento(const QString& codOrcamento, const QString& empresa);
    virtual std::unique_ptr<TPedido> BuscaPedido(const QString& tipoPedido, const QString& codPedido,
                                                 const QString& empresa);
    virtual bool VerificaChequeNaoInformado(TCheque& cheque);
    virtual bool VerificaCupomGravado(const QString& cupom);
    virtual void DesconectaBancoLocal();
    virtual void DesconectaBancoServidor();
    virtual void BuscaConfLeitor(const QString& codBanco, TConfLeitor& leiaute);
    virtual void InsereConfLeitor(TConfLeitor& leiaute);
    virtual void AtualizaConfLeitor(TConfLeitor& leiaute);
    virtual QList<TColunaGrade> MontaColunasPesqProduto();
    virtual QList<TColunaGrade> MontaColunasPesqCliente();
    virtual void CarregaImagemFundo(QByteArray& imagem);
    virtual bool VerificaNumeroSerie(const QString& codProd, const QString& numSerie);
    virtual void GravaCartaoCupom(TCartao& cartao, const QString& cupom);
    virtual void CancelaCartaoCupom(const QString& cupom, const QString& identificacao);
    virtual bool VerificaCuponsGravados();
    virtual bool VerificaMovimentosIntegracao();
    virtual std::unique_ptr<TFinanciamento> BuscaFinanceira(const QString& codFinanceira);
    virtual std::unique_ptr<TEmpresa> BuscaEmpresa();
    virtual QAbstractItemModel* RetornaDsPrecosOperadora(const QString& referencia, const QString& tabelaPreco,
                                                         const QString& codServico, int tipoPreco, const QDate& data);
    virtual QAbstractItemModel* RetornaDsPromocoes();
    virtual bool VerificaPrecoOperadora(const QString& referencia);
    virtual bool VerificaCaixaAberto();
    virtual void BuscaGruposProdutos(TColProdutos& itens, QString& grupos);
    virtual QAbstractItemModel* PesquisaOrcamentos(const QString& dataInicial, const QString& dataFinal,
                                                   const QString& codCliente, const QString& empresa);
    virtual bool CancelaCupomAtual();
    virtual std::unique_ptr<TColDocuRec> BuscaDocumentosReceber(const QString& codCliente, const QString& codDocto,
                                                                const QDate& dataInicial, const QDate& dataFinal);
    virtual void BuscaCodigoEmitente(const QString& cpfCnpj, QString& codCliente);
    virtual void RecuperaCuponsAbertos();
    virtual void GravaPagamentoLiquidacao();
    virtual void BaixaDocumentoReceber();
    virtual void CarregaPagamentosPedido(TEncerramento& encerramento);
    virtual void CarregaPagamentosOrcamento(TEncerramento& encerramento);
    // With an empty grade fills the list with the product's grades ("code-description");
    // with a grade sets the item's grade and its price.
    virtual void CarregaGradesProduto(QStringList& grades, const QString& grade, TProduto& item);
    virtual std::unique_ptr<TColCreditos> BuscaCreditosCliente(const QString& empresa, const QString& codCliente);
    virtual std::unique_ptr<TColLotes> BuscaLotesProduto(const QString& empresa, const QString& codProd);
    virtual void CadastraCliente(TCliente& cliente);
    virtual void ReservadoCliente();
    virtual QAbstractItemModel* RetornaDsCidades(const QString& estado);
    virtual TDescricaoLookup ConfiguraLookupCidades(const QString& estado);
    virtual bool VerificaClienteDuplicado(const QString& cpfCnpj);
    virtual void AtualizaClienteContSer();
    virtual bool VerificaReducaoZGravada(const QString& numSerie, const QString& data);
    virtual bool GravaReducaoZ(const TDadosReducaoZ& dados);
    virtual bool GravaEcfGeral(const TDadosReducaoZ& dados);
    virtual bool GravaSangria(const TSangriaSuprimento& movimento);
    virtual bool VerificaCadastroFilial(const QString& empresa);
    virtual void VerificaMidia(const QString& codMidia, QString& codigo);
    virtual QAbstractItemModel* RetornaDsPrecosPromocao(const QString& referencia, const QString& tabelaPreco,
                                                        int promocao);
    virtual QAbstractItemModel* PesquisaPedidos(const QString& dataInicial, const QString& dataFinal,
                                                const QString& codCliente, const QString& empresa,
                                                const QString& tipoPedido);
    virtual QAbstractItemModel* RetornaDsPrecosOperadoraPromocao(const QString& referencia, const QString& tabelaPreco,
                                                                 const QString& codServico, int promocao, int tipoPreco,
                                                                 const QDate& data);
    virtual bool VerificaSemChequeDevolvido(const QString& cpfCnpj);
    virtual bool VerificaSacadoSemAtraso(const QString& cpfCnpj);
    virtual int ContaProdutosAtivos(int tipo); // 0 services, 1 goods, 2 every product
    virtual std::unique_ptr<TColProdutos> BuscaProdutosAtivos(int tipo);
    virtual std::unique_ptr<TFilial> BuscaFilial();
    virtual bool GravaRegistrosSintegra();
    virtual bool ContaFormasPagtoEcf();
    virtual QAbstractItemModel* RetornaDsFormasPagtoEcf();
    virtual QAbstractItemModel* AbreFormasPagtoEcf();
    virtual double BuscaValorCampoProduto(const TColunaProduto& coluna, const QString& codProd);
    virtual bool VerificaOrdemNumeroSerie(const QString& codProd, const QString& empresa, const QString& numSerie);
    virtual bool VerificaPromocaoPoc(int codPromocao);
    virtual bool VerificaSegundoProdutoCustoZero(int codPromocao);
    virtual bool VerificaEstado(const QString& estado);
    virtual int GeraCodigoSolicitacao();
    virtual int RetornaCodigoSolicitacao();
    virtual bool VerificaCupomAtivo(const QString& cupom, const QString& pdv, const QString& empresa);
    virtual void ReservadoFarmacia();
    virtual void CancelaFarmaciaPopular(const QString& empresa, const QString& pdv, const QString& cupom);
    virtual void GravaFarmaciaPopular(const QString& empresa, const QString& pdvLongo, const QString& cupom,
                                      const QString& cpfPaciente, const QString& crmMedico, const QString& uf,
                                      const QString& numeroAutorizacao, const QString& nomePaciente,
                                      const QString& cancelado, const QDate& dataReceita);
    virtual void GravaItemFarmaciaPopular(const QString& empresa, const QString& pdv, const QString& cupom,
                                          const QString& item, const QString& codProd, const QString& codGrade,
                                          int quantidadeAutorizada, int posologia, double valorMinisterio,
                                          double valorPaciente);
    virtual void GravaMovimentoCaixa(const QString& historico, const QString& documentoOrigem, double valor,
                                     const QString& conta);
    virtual std::unique_ptr<TColDAVEmitidos> BuscaDavsEmitidos(const QString& dataInicial, const QString& dataFinal);
    virtual int ContaDavsPeriodo(const QString& dataInicial, const QString& dataFinal);
    virtual std::unique_ptr<QStringList> MontaRelatorioMeiosPagamento(const QDate& dataInicial, const QDate& dataFinal);
    virtual void GeraArquivoDav(const QDate& dataInicial, const QDate& dataFinal);
    // The text reports' print settings: the font size and zoom of the row of the system, menu
    // option and local configuration (table RelatorP), inserted with report number "0" when
    // missing, in a transaction of its own when none is active. Raises on failure. A back end
    // without that table stores nothing.
    virtual void GravaConfiguracaoRelatorio(const QString& sistema, const QString& opcaoMenu,
                                            const QString& configLocal, int tamFonteWin, int zoom);
    virtual void GravaDavTexto();
    virtual void ImportaCadastrosArquivo(const QString& arquivo);
    virtual std::unique_ptr<TColecaoAnexoVI> MontaAnexoVI(int maquina, const QDate& dataInicial,
                                                          const QDate& dataFinal);
    virtual bool GravaDadosReducaoZ(const TDadosReducaoZ& dados);
    // The Z of a printer whose driver reads none of its data, stored once per printer and day
    // with the day's gross sale and, where the driver reads no grand total, the printer's
    // running total from every coupon the database holds of it. Raises on failure; a back end
    // that keeps no Z stores nothing and answers false.
    virtual bool GravaReducaoZSemDados(const TReducaoZSemDados& z);
    // The last movement day of this printer's documents after its last stored Z: the day a Z
    // taken now closes, when the driver cannot read it. Invalid when there is none.
    virtual QDate BuscaDiaSemReducao(const QString& numeroEcf, const QString& numSerie);
    virtual void GravaDocumentoEmitido(const TDemaisDocumentos& documento);
    // Whether this printer's document of that COO and kind already has its row (a write that
    // committed before its note was dropped). A back end that keeps no such rows: false.
    virtual bool DocumentoEmitidoGravado(const TDemaisDocumentos& documento);
    virtual std::unique_ptr<TColecaoPedidos> BuscaPedidosPeriodo(bool comCupons, bool comDavs, const QDate& dataInicial,
                                                                 const QDate& dataFinal);
    virtual QAbstractItemModel* RetornaDsTransportadoras();
    virtual QAbstractItemModel* AbreTransportadoras();
    virtual QAbstractItemModel* RetornaDsOperacoesNota();
    virtual QAbstractItemModel* AbreOperacoesNota();
    virtual void GravaNotaFiscal(TNotaFiscal& nota);
    virtual void ExcluiNotaFiscal(const QString& numero, const QString& serie);
    virtual std::unique_ptr<TNotaFiscal> BuscaNotaFiscal(const QString& numero, const QString& serie);
    virtual bool GravaCredito(double valor);
    virtual QAbstractItemModel* RetornaDsComandas(const QString& empresa, int fechamento);
    virtual std::unique_ptr<TComanda> BuscaComanda(const QString& referencia);
    virtual void BuscaDescricaoGrade(const QString& codProd, const QString& codGrade, QString& descricao);
    virtual void ReabreComandas();
    virtual void FechaComandas(const QList<int>& codComandas);
    virtual bool VerificaKit(const QString& codProd);
    virtual std::unique_ptr<TComponentesKit> BuscaComponentesKit(const QString& codKit);
    virtual double ConsultaEstoqueKit(const QString& codKit, QString& componenteLimitante);
    virtual bool VerificaServico(const QString& codProd);
    virtual double BuscaQuantidadeNaoBaixada(const QString& codProd, const QString& codGrade);
    virtual bool VerificaValidaEstoqueGrupo(const QString& codProd);
    virtual void BuscaClientePorCpf(const QString& cpf, QString& codCliente);
    std::unique_ptr<TDadosReducaoZ> BuscaUltimaReducaoZ(const QString& empresa, const QString& maquina,
                                                        const QString& numSerie) override;
    virtual void TrocaConexao(TConexaoSql* conexao, const QString& caminho);
    virtual int BuscaTipoDav();
    // Every unit the period's registers name: the table's rows with their description, and
    // a unit the items or invoices use that the table lacks, its code as its description.
    virtual std::unique_ptr<TCursorLinhas> BuscaUnidades(const QString& empresa, const QString& dataInicial,
                                                         const QString& dataFinal);
    virtual std::unique_ptr<TCursorLinhas> BuscaProdutosVendidos(const QString& empresa, const QString& dataInicial,
                                                                 const QString& dataFinal);
    virtual std::unique_ptr<TCursorLinhas> BuscaNotasSaidaPeriodo(const QString& empresa, const QString& dataInicial,
                                                                  const QString& dataFinal);
    virtual std::unique_ptr<TCursorLinhas> BuscaItensNotaSaida(const QString& empresa, const QString& data,
                                                               const QString& numero);
    virtual std::unique_ptr<TCursorLinhas> BuscaTotaisNotaSaida(const QString& empresa, const QString& data,
                                                                const QString& numero);
    virtual std::unique_ptr<TCursorLinhas> BuscaReducoesZPeriodo(const QString& empresa, const QString& numSerie,
                                                                 const QString& data);
    // The day operations read one fiscal printer's movement (Encerra.Maquina, the printer's
    // ECF number): coupon numbers repeat across printers.
    virtual std::unique_ptr<TCursorLinhas> BuscaVendasProdutoDia(const QString& empresa, const QString& maquina,
                                                                 const QString& data);
    virtual std::unique_ptr<TCursorLinhas> BuscaTotalizadoresDia(const QString& empresa, const QString& maquina,
                                                                 const QString& data);
    virtual std::unique_ptr<TCursorLinhas> BuscaCuponsDia(const QString& empresa, const QString& maquina,
                                                          const QString& data);
    virtual std::unique_ptr<TCursorLinhas> BuscaItensCupomDia(const QString& empresa, const QString& maquina,
                                                              const QString& cupom, const QString& data);
    virtual std::unique_ptr<TCursorLinhas> BuscaCuponsItensPeriodo(const QString& empresa, const QString& maquina,
                                                                   const QString& dataInicial,
                                                                   const QString& dataFinal);
    virtual std::unique_ptr<TCursorLinhas> BuscaResumoAliquotas(const QString& empresa, const QString& dataInicial,
                                                                const QString& dataFinal);
    virtual std::unique_ptr<TCursorLinhas> BuscaValorInventario(const QString& empresa, const QString& dataInicial,
                                                                const QString& dataFinal);
    virtual std::unique_ptr<TCursorLinhas> BuscaItensInventario(const QString& empresa, const QString& dataInicial,
                                                                const QString& dataFinal);
    virtual std::unique_ptr<TCursorLinhas> BuscaMaquinasEmpresa(const QString& empresa);
    virtual std::unique_ptr<TColBicos> BuscaFechamentoBicos();
    virtual std::unique_ptr<TColAbastecimento> BuscaAbastecimentosBico(const QString& codBico);
    virtual std::unique_ptr<TColAbastecimento> BuscaPrecoAbastecimento(const QString& hora, const QString& bico,
                                                                       const QDate& data);
    virtual bool GravaAfericao(const QString& hora, const QString& bico, const QDate& data);
    virtual double BuscaPrecoPromocionalGrade(const QString& codCliente, const QString& codProd);
    virtual std::unique_ptr<TColCheques> BuscaChequesEmitente(bool somenteDevolvidos, const QString& cpfCnpj);
    virtual std::unique_ptr<TColContaCx> BuscaContasDespesa();
    virtual bool GravaDespesa(const QString& data, const QString& conta, const QString& historico, double total,
                              double valorChequeTroco, double valorDinheiro);
    virtual void BuscaTurnoAtual(const QString& codVendedor, QString& turno);
    virtual bool ExcluiAbastecimento(const TColAbastecimento& abastecimentos);
    virtual bool RestauraAbastecimento(const QString& cupom, const QString& pdv, const QString& numeroItem,
                                       const QString& horaAbastecimento);
    virtual void RestauraAbastecimentosCupom();
    virtual std::unique_ptr<QStringList> BuscaHistoricosPadrao();
    virtual bool GravaAbastecimento(const QString& data, const QString& hora, const QString& codBico,
                                    const QString& descricaoCombustivel, const QString& codProd,
                                    const QString& codGrade, const QString& situacao, const QString& usuario,
                                    double litros, double valor, double precoUnitario, double desconto,
                                    double encerranteFinal = 0);
    virtual bool VerificaCartaFreteNaoUsada(const QString& empresa, const QString& documento,
                                            const QString& codCliente);
    virtual std::unique_ptr<TCursorLinhas> BuscaTransportadoras();
    virtual std::unique_ptr<TCursorLinhas> BuscaContratoCliente(const QString& codCliente);
    virtual std::unique_ptr<TCursorLinhas> BuscaChequesTroco();
    virtual void GravaCartaFrete(TCartaFrete& carta);
    virtual void GravaChequeTroco(TCheque& cheque);
    virtual void BaixaChequesTroco();
    virtual std::unique_ptr<TColBicos> BuscaEncerrantesDia(const QDate& data);
    virtual std::unique_ptr<TColBicos> BuscaVolumesBicos(const QDate& data);
    virtual std::unique_ptr<TColBicos> BuscaEncerrantesCupom();
    virtual std::unique_ptr<TColBicos> BuscaEncerrantesPendentes();
    virtual bool VerificaMaquinaEmUso();
    virtual std::unique_ptr<TColAbastecimento> BuscaAbastecimentosPendentes();
    virtual void VerificaBico(const QString& bicoDigitado, QString& codBico);
    virtual void BuscaCrz(const QString& data, QString& crz);
    virtual std::unique_ptr<TAbastecimento> BuscaAbastecimento(const QString& hora, const QString& bico,
                                                               const QDate& data);
    virtual double BuscaPrecoPromocional(const QString& codCliente, const QString& codProd);
    virtual bool VerificaClienteAutorizado(const QString& codCliente);
    virtual bool VerificaPromocoesCliente(const QString& codCliente, const QString& codProd);
    virtual bool BuscaLimitesPromocao(const QString& codCliente, const QString& codProd, double quantidade,
                                      double valor);
    virtual std::unique_ptr<TColAbastecimento> BuscaVolumesVendidosBico();
    virtual void BuscaStatusBico(const QString& bico, QString& status);
    virtual QDate CalculaVencimentoQuinzenal(int dia, int diasCarencia, const QDate& dataBase);
    virtual QDate CalculaVencimentoMensal(int dia, int diasCarencia, const QDate& dataBase);
    virtual QDate CalculaVencimentoSemanal(int diaSemana, int diasCarencia, const QDate& dataBase);

    // Own routines of the base module (every back end inherits them).
    TItensVendidos& KbmItensVendidos() { return *itensVendidos_; }
    double RetornaTotalDescontos() const;
    double RetornaTotalItens() const;
    void LimpaItensVendidos();
    void MontaSegundaDescricao(TProduto& item, QString& texto) const;
    bool VerificaItemNaoCombustivel(TProduto& item) const;
    void RetornaAliquotaProduto(TProduto& item, QString& codigo) const;
    void BuscaCodigoAliquota(const QString& tipo, QString& codigo, double basePercentual, double aliquota) const;
    std::unique_ptr<TColProdutos> RetornaProdutosCupom();
    void CancelaItemVendido(int indiceItem);
    TColServicosTim* ServicosOperadora() const { return servicosOperadora_.get(); }
    TSintegra* Sintegra() const { return sintegra_.get(); }

protected:
    // What a search or list answers when the back end has none: a model with no rows,
    // so a dialog can bind it as it binds a real one.
    QAbstractItemModel* ModeloVazio() const;

    std::unique_ptr<TSintegra> sintegra_;

private:
    std::unique_ptr<TItensVendidos> itensVendidos_;
    std::unique_ptr<TColServicosTim> servicosOperadora_;
    std::unique_ptr<TColProdutos> itensCupomGuardados_;
    std::unique_ptr<QAbstractItemModel> modeloVazio_;
};
