#pragma once
// TDmDBF: the database interface over the back office's own table files ([CONEXAO]
// DATABASE "DBF"). The tables are shared with the back office and other tills while the
// till runs: each write takes the record's lock only while it posts, so a coupon's rows
// become visible one by one. There is no transaction on table files: a transaction is a
// journal of its writes in the base folder, kept on the disk ahead of each write, and its
// undo takes them back (see DesfazJornal.h). Rows stay visible to others as posted.
//
// The operations this back end does not implement keep the interface's defaults, so their
// callers get the "nothing recorded" answers.
#include "core/interfaces/uDmPdvFisc.h"
#include "data/dbf/CursorDbf.h"
#include "data/dbf/TabelaDbf.h"
#include "data/exchange/EsperaEventos.h"
#include "data/exchange/JornalTabelas.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class TModeloTabelaDbf;
class TTabelaAberta;
struct TDescricaoTabela;

class TDmDBF : public TDmPdvFisc {
public:
    TDmDBF();
    ~TDmDBF() override;

    void Create() override;
    void CarregaParametros(TParamsEcf& params) override;

    // The interface's transaction: a nested start is a level only its starter ends; an
    // inner undo takes the whole unit back at once and the owner's commit then raises.
    void IniciaTransacao(int transacao) override;
    void ConfirmaTransacao(int transacao) override;
    void DesfazTransacao(int transacao) override;
    bool TransacaoAtiva() const override { return nivel_ > 0; }
    void PreparaTransacao(int transacao, const QString& descricao) override;
    int ResolveTransacoesPreparadas(const QString& descricao, bool confirma) override;
    // A notice of what a unit leaves for the finance office: shown at once outside a unit,
    // inside one once it is confirmed, so that no box holds the unit open and a unit taken
    // back tells nothing.
    void AvisaAoConfirmar(const QString& texto);

    // Lookups and the customer register.
    std::unique_ptr<TProduto> BuscaProduto(const QString& codigoDigitado) override;
    std::unique_ptr<TCliente> BuscaCliente(const QString& codCliente) override;
    void CadastraCliente(TCliente& cliente) override;
    bool VerificaClienteDuplicado(const QString& cpfCnpj) override;
    bool VerificaClienteSemAtraso(const QString& codCliente) override;
    bool VerificaLimiteCredito(const QString& codCliente, double valor) override;
    bool VerificaEstado(const QString& estado) override;
    std::unique_ptr<TOperador> BuscaOperador(const QString& codOperador) override;
    std::unique_ptr<TVendedor> BuscaVendedor(const QString& codVendedor) override;
    std::unique_ptr<TCondPag> BuscaCondPag(const QString& codPrazo) override;
    std::unique_ptr<TConvenio> BuscaConvenio(const QString& codConvenio) override;
    std::unique_ptr<TCartao> BuscaCartao(const QString& codCartao) override;
    void BuscaBanco(const QString& codBanco, QString& banco) override;
    std::unique_ptr<TEmpresa> BuscaEmpresa() override;
    void BuscaCodigoEmitente(const QString& cpfCnpj, QString& codCliente) override;
    std::unique_ptr<TColServicosCDL> BuscaServicosCdl(bool somenteSelecionados) override;
    bool VerificaChequeNaoInformado(TCheque& cheque) override;
    void BuscaConfLeitor(const QString& codBanco, TConfLeitor& leiaute) override;
    void InsereConfLeitor(TConfLeitor& leiaute) override;
    void AtualizaConfLeitor(TConfLeitor& leiaute) override;
    std::unique_ptr<TOrcamento> BuscaOrcamento(const QString& codOrcamento, const QString& empresa) override;
    std::unique_ptr<TColProdutos> BuscaItensOrcamento(const QString& codOrcamento, const QString& empresa) override;
    std::unique_ptr<TPedido> BuscaPedido(const QString& tipoPedido, const QString& codPedido,
                                         const QString& empresa) override;
    std::unique_ptr<TColProdutos> BuscaItensPedido(const QString& codPedido, const QString& tipoPedido,
                                                   const QString& codCliente, const QString& empresa) override;

    // The coupon's rows.
    bool GravaItemVenda() override;
    void GravaOperacaoItem(const QString& operacao, int indiceItem) override;
    void ConfirmaItemVenda(int indiceItem) override;
    bool FinalizaCupomBanco() override;
    void CancelaCupomBanco() override;
    void BuscaClienteCupom(const QString& cupom, QString& codCliente) override;
    std::unique_ptr<TColProdutos> BuscaItensCupom() override;
    std::unique_ptr<TColCartoes> BuscaCartoesCupom(const QString& cupom) override;
    bool VerificaCupomGravado(const QString& cupom) override;
    bool VerificaCupomAtivo(const QString& cupom, const QString& pdv, const QString& empresa) override;
    int VerificaSituacaoEncerra(const QString& empresa, const QString& pdv, const QString& cupom) override;
    bool VerificaCaixaAberto() override;
    void CancelaCartaoCupom(const QString& cupom, const QString& identificacao) override;
    void GeraIdentificadorTef(QString& identificador) override;
    int GeraCodigoSolicitacao() override;
    int RetornaCodigoSolicitacao() override;
    void GravaFarmaciaPopular(const QString& empresa, const QString& pdvLongo, const QString& cupom,
                              const QString& cpfPaciente, const QString& crmMedico, const QString& uf,
                              const QString& numeroAutorizacao, const QString& nomePaciente, const QString& cancelado,
                              const QDate& dataReceita) override;
    void GravaItemFarmaciaPopular(const QString& empresa, const QString& pdv, const QString& cupom, const QString& item,
                                  const QString& codProd, const QString& codGrade, int quantidadeAutorizada,
                                  int posologia, double valorMinisterio, double valorPaciente) override;
    void CancelaFarmaciaPopular(const QString& empresa, const QString& pdv, const QString& cupom) override;

    // Search grids and lookup lists: each operation's model belongs to the module and is
    // replaced at its next call. The text of the single character 255 starts at the first
    // row; another text at the nearest row to it.
    QAbstractItemModel* PesquisaProdutos(const QString& texto) override;
    QAbstractItemModel* PesquisaProdutosCodigo(const QString& texto) override;
    QAbstractItemModel* PesquisaClientes(const TColunaCliente& coluna, const QString& texto) override;
    QAbstractItemModel* AbreCondPag() override;
    QAbstractItemModel* RetornaDsCondPag() override;
    QAbstractItemModel* RetornaDsConvenios() override;
    QAbstractItemModel* RetornaDsCartoes() override;
    QAbstractItemModel* RetornaDsVendedores() override;
    // "#255": every state.
    QAbstractItemModel* RetornaDsCidades(const QString& estado) override;
    TDescricaoLookup ConfiguraLookupVendedores() override;
    TDescricaoLookup ConfiguraLookupCondPag() override;
    TDescricaoLookup ConfiguraLookupConvenios() override;
    TDescricaoLookup ConfiguraLookupCartoes() override;
    TDescricaoLookup ConfiguraLookupCidades(const QString& estado) override;
    QList<TColunaGrade> MontaColunasPesqProduto() override;
    QList<TColunaGrade> MontaColunasPesqCliente() override;

    // The descriptions of the items' groups, each once, each followed by ";".
    void BuscaGruposProdutos(TColProdutos& itens, QString& grupos) override;
    // Sales of this till on the day by group: quantities and amounts after each coupon's
    // discount; null when it sold nothing.
    std::unique_ptr<TColRelGerencData> BuscaRelGerencialDia(const QString& data) override;
    void CarregaImagemFundo(QByteArray& imagem) override;

    double ConsultaEstoque(TProduto& item) override;
    bool VerificaEstoqueItem(TProduto& item) override;
    void BaixaEstoqueItem(int indiceItem) override;
    void EstornaEstoqueItem(TProduto& item) override;
    void AtualizaClienteMvGeral() override;

    // Opens a table of the set below the root (folder "FAT\" or "") with its index files 1
    // to `indices`, the first one active. Raises ErroBancoDados with "Erro ao abrir tabela "
    // + root + folder + name + ".DBF" and the reason.
    TTabelaAberta& AbreTabela(const QString& nome, const QString& pasta, int indices);
    // Appends a record holding `valores` and makes it current. The record is journaled as
    // inserted once it is in place.
    quint32 IncluiRegistro(TTabelaAberta& tabela, const dbf::Valores& valores);
    // Changes the current record under its lock; its before-image is journaled first.
    void AlteraRegistro(TTabelaAberta& tabela, const dbf::Valores& valores);
    // The same, only when one of the values differs from what the record holds.
    void AlteraSeMudou(TTabelaAberta& tabela, const dbf::Valores& valores);
    // A change no undo takes back (a counter others take numbers from), even in a unit.
    void AlteraSemJornal(TTabelaAberta& tabela, const dbf::Valores& valores);
    // Deletes the current record (journaled first) and moves to the next; past the end,
    // nothing.
    void ExcluiRegistro(TTabelaAberta& tabela);
    // The letter of this till followed by characters 2 to 6 of the printer's COO.
    QString CodigoDocumento() const;
    QChar LetraPdv() const;
    bool ExisteColuna(const QString& tabela, const QString& coluna);

    // The open table of that name (any case); null when it was not opened.
    TTabelaAberta* Tabela(const QString& nome) const;
    // Raises ErroBancoDados naming it when it is not open.
    TTabelaAberta& TabelaObrigatoria(const QString& nome) const;
    QDateTime Agora() const;
    // The journal file of this till, in the base folder; a prepared one left by a stopped
    // till waits beside it under a numbered name.
    QString CaminhoJornal() const;
    // The opened tables, in opening order.
    QList<TTabelaAberta*> TabelasAbertas() const;
    // Where sales go: Vendas and Encerra, or the history tables when stock is updated online.
    TTabelaAberta* TabelaVendas() const { return tabelaVendas_; }
    TTabelaAberta* TabelaEncerra() const { return tabelaEncerra_; }
    const QString& TagVendas() const { return tagVendas_; }
    const QString& TagEncerra() const { return tagEncerra_; }
    // The root folder as the settings give it, with its final "\".
    const QString& Raiz() const { return raiz_; }
    int Pdv() const { return pdv_; }
    // The cash branch: the logged user's, else the one Paramet.Outras1 starts with.
    QString FilialCaixa();

    // Locates `valor` of the column by Produto's tag (the group filter applies).
    TTabelaAberta& LocalizaProduto(const QString& tag, const QString& coluna, const QString& valor, bool& achou);
    // The sale item of Produto's current row; null (the operator told) when the printer
    // has no code for its rate.
    std::unique_ptr<TProduto> MontaProduto(TTabelaAberta& produto);

private:
    bool Conecta();
    bool AbreConjunto(bool depoisDosParametros);
    bool DeveAbrir(const TDescricaoTabela& d);
    void AplicaFiltros();
    void EscolheTabelasVenda();
    dbf::OpcoesTabela Opcoes();
    TTabelaAberta& Corrente(TTabelaAberta& tabela) const;
    bool AbreJornal();
    void SeparaPreparado();
    void DesfazDeixado();
    void DesfazUnidade();
    void SincronizaEscritas();
    QStringList Preparados() const;
    // A scale label's product with its quantity; nullopt when the code is no scale label
    // (or its reference is unknown), so the plain lookups follow.
    std::optional<std::unique_ptr<TProduto>> BuscaProdutoBalanca(const QString& codigo);
    bool LocalizaCliente(const QString& codigo);
    // A product a quote or order names, at the document's price and quantity; null (without
    // the lookup's message) when it is gone.
    std::unique_ptr<TProduto> ItemDoDocumento(const QString& codProd, double preco, double quantidade);
    bool LocalizaCodigo(const QString& tabela, const QString& tag, const QString& coluna, const QString& valor,
                        int largura);
    QString ProximoCodigoCliente();
    double SomaDocumentosAbertos(const QString& codCliente);
    qint64 LeContador(const QString& coluna);
    qint64 AvancaContador(const QString& coluna, int digitos);
    // A grid over the table by the tag (empty: record order) through `filtro`, or the
    // table's own filter when none is given.
    TModeloTabelaDbf& NovoModelo(const QString& operacao, const QString& tabela, const QString& tag,
                                 dbf::CursorDbf::Filtro filtro = {});
    QAbstractItemModel* ModeloPorTexto(const QString& operacao, const QString& tabela, const QString& tag,
                                       const QString& coluna, const QString& texto);
    QAbstractItemModel* ModeloDoInicio(const QString& operacao, const QString& tabela, const QString& tag);
    QList<TColunaGrade> ColunasConfiguradas(const QString& arquivo, const QList<TColunaGrade>& padrao);
    QString MotivoTabelaAusente(const QString& local) const;

    QString raiz_;
    QString raizLocal_;
    int pdv_ = 0;
    TJornalTabelas jornal_;
    int nivel_ = 0;
    bool condenada_ = false;
    // An undo that failed left its journal: it is tried again before anything else.
    bool pendente_ = false;
    QStringList avisos_; // the unit's, for its confirmation
    TEsperaEventos espera_;
    std::vector<std::unique_ptr<TTabelaAberta>> tabelas_;
    TTabelaAberta* tabelaVendas_ = nullptr;
    TTabelaAberta* tabelaEncerra_ = nullptr;
    QString tagVendas_;
    QString tagEncerra_;
    // After the tables they walk, so they go first.
    std::map<QString, std::unique_ptr<TModeloTabelaDbf>> modelos_;
};
