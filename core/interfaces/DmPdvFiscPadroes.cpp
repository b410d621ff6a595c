// The do-nothing defaults of the database interface: null, false, 0, empty. A back end
// overrides only what it supports.
#include "core/interfaces/uDmPdvFisc.h"

#include "core/config/classDadosReducaoZ.h"
#include "core/interfaces/ClassAnexoVI.h"
#include "core/registros/ClassCliente.h"
#include "core/registros/ClassDAVEmitidos.h"
#include "core/registros/classAbastecimento.h"
#include "core/registros/classBico.h"
#include "core/registros/classCartaFrete.h"
#include "core/registros/classCartao.h"
#include "core/registros/classCheque.h"
#include "core/registros/classComanda.h"
#include "core/registros/classCondPag.h"
#include "core/registros/classConfLeitor.h"
#include "core/registros/classContaCx.h"
#include "core/registros/classConvenio.h"
#include "core/registros/classCredito.h"
#include "core/registros/classDAV.h"
#include "core/registros/classDadosPedido.h"
#include "core/registros/classDocuRec.h"
#include "core/registros/classEmpresa.h"
#include "core/registros/classFinanciamento.h"
#include "core/registros/classKit.h"
#include "core/registros/classLote.h"
#include "core/registros/classNotaFiscal.h"
#include "core/registros/classOperador.h"
#include "core/registros/classProduto.h"
#include "core/registros/classRelGerencial.h"
#include "core/registros/classSangriaSuprimento.h"
#include "core/registros/classServicosCDL.h"
#include "core/registros/classTipoOperacao.h"
#include "core/registros/classVendedor.h"

// The null can go straight to NovaConsultaSql, which tests its argument and answers null in turn;
// code that dereferences the connection itself must test it first.
TConexaoSql* TDmPdvFisc::RetornaConexaoLocal()
{
    return nullptr;
}

// Stays null after TrocaParaServidor too, since that default changes no state.
TConexaoSql* TDmPdvFisc::RetornaConexaoServidor()
{
    return nullptr;
}

void TDmPdvFisc::TrocaParaServidor() {}

// The product is left as it came, though the reference is not const and an override may write to
// it. The 0.0 cannot be told from a real stock of zero.
double TDmPdvFisc::ConsultaEstoque(TProduto&)
{
    return 0.0;
}

// Asks ConsultaEstoque for one product at a time, so a back end that overrides just that method
// gets this one working as well; overriding this too pays off when one query can serve the whole
// list. The answer has one entry per item in the collection's order, so callers can pair them by
// index: three products give three values, here 0.0 each, and an empty collection gives an empty
// list.
QList<double> TDmPdvFisc::ConsultaEstoques(const TColProdutos& produtos)
{
    QList<double> estoques;
    // The final size is known, so the list takes its memory once instead of growing inside the
    // loop.
    estoques.reserve(produtos.NumeroItens());
    for (int i = 0; i < produtos.NumeroItens(); ++i)
        estoques.append(ConsultaEstoque(*produtos.GetItem(i)));
    return estoques;
}

// The buffer is emptied as well as false returned, so a caller that reuses it from product to
// product does not go on showing the previous photo.
bool TDmPdvFisc::CarregaFotoProduto(const QString&, QByteArray& foto)
{
    foto.clear();
    return false;
}

// Null, not an empty collection: callers test the pointer before they walk the rows. The same
// holds for the other defaults here that answer a unique_ptr.
std::unique_ptr<TColRelGerencData> TDmPdvFisc::BuscaRelGerencialDia(const QString&)
{
    return nullptr;
}

std::unique_ptr<TColRelGerencAliquota> TDmPdvFisc::BuscaRelGerencialAliquotas(const QString&)
{
    return nullptr;
}

// With no return value, the emptied code is the one sign that nothing was found. An override must
// likewise clear or set it on each path, or the caller reads the code of an earlier search.
void TDmPdvFisc::BuscaClienteCupom(const QString&, QString& codCliente)
{
    codCliente.clear();
}

std::unique_ptr<TPedido> TDmPdvFisc::BuscaPedidoImportadoCupom()
{
    return nullptr;
}

std::unique_ptr<TColCartoes> TDmPdvFisc::BuscaCartoesCupom(const QString&)
{
    return nullptr;
}

std::unique_ptr<TOperador> TDmPdvFisc::BuscaOperador(const QString&)
{
    return nullptr;
}

std::unique_ptr<TCartao> TDmPdvFisc::BuscaCartao(const QString&)
{
    return nullptr;
}

// The parameters keep the values the caller had put in them; nothing is reset.
void TDmPdvFisc::CarregaParametros(TParamsEcf&) {}

std::unique_ptr<TProduto> TDmPdvFisc::BuscaProduto(const QString&)
{
    return nullptr;
}

// The searched text and the answer must be different variables: given the same string for both,
// the clear would wipe the text that was being looked for.
void TDmPdvFisc::BuscaCodigoProduto(const QString&, QString& codProd)
{
    codProd.clear();
}

std::unique_ptr<TCliente> TDmPdvFisc::BuscaCliente(const QString&)
{
    return nullptr;
}

std::unique_ptr<TVendedor> TDmPdvFisc::BuscaVendedor(const QString&)
{
    return nullptr;
}

std::unique_ptr<TCondPag> TDmPdvFisc::BuscaCondPag(const QString&)
{
    return nullptr;
}

std::unique_ptr<TConvenio> TDmPdvFisc::BuscaConvenio(const QString&)
{
    return nullptr;
}

void TDmPdvFisc::BuscaBanco(const QString&, QString& banco)
{
    banco.clear();
}

std::unique_ptr<TTipoOperacao> TDmPdvFisc::BuscaTipoOperacao(const QString&)
{
    return nullptr;
}

// False, so a sale item that was not stored is not reported as stored.
bool TDmPdvFisc::GravaItemVenda()
{
    return false;
}

// Unlike GravaItemVenda this returns nothing, so the caller cannot learn from it that no operation
// was stored.
void TDmPdvFisc::GravaOperacaoItem(const QString&, int) {}

int TDmPdvFisc::VerificaSituacaoEncerra(const QString&, const QString&, const QString&)
{
    return 0;
}

// Goes with EstornaEstoqueItem: both do nothing here, so the stock stays balanced. A back end that
// overrides one of them without the other would move stock in one direction only.
void TDmPdvFisc::BaixaEstoqueItem(int) {}

void TDmPdvFisc::EstornaEstoqueItem(TProduto&) {}

// The three transaction calls belong together. Left empty they group nothing, so writes made
// between them stand or fall one by one; a back end that really opens a transaction here must also
// override ConfirmaTransacao and DesfazTransacao, or what it opened is never ended by them.
void TDmPdvFisc::IniciaTransacao(int) {}

void TDmPdvFisc::ConfirmaTransacao(int) {}

void TDmPdvFisc::DesfazTransacao(int) {}

bool TDmPdvFisc::FinalizaCupomBanco()
{
    return false;
}

void TDmPdvFisc::CancelaCupomBanco() {}

void TDmPdvFisc::AtualizaClienteMvGeral() {}

// The methods that hand out an item model answer ModeloVazio() and not nullptr, so this default
// differs from that of the Busca methods, whose null must be tested.
QAbstractItemModel* TDmPdvFisc::AbreCondPag()
{
    return ModeloVazio();
}

QAbstractItemModel* TDmPdvFisc::PesquisaProdutos(const QString&)
{
    return ModeloVazio();
}

QAbstractItemModel* TDmPdvFisc::PesquisaProdutosCodigo(const QString&)
{
    return ModeloVazio();
}

// The column arrives as TColunaCliente, which can be built only by De or Nome, so an override may
// place its Texto() in the SQL text. The plain string beside it has no such limit and belongs in a
// bound parameter.
QAbstractItemModel* TDmPdvFisc::PesquisaClientes(const TColunaCliente&, const QString&)
{
    return ModeloVazio();
}

QAbstractItemModel* TDmPdvFisc::PesquisaGrades(const QString&, int)
{
    return ModeloVazio();
}

QAbstractItemModel* TDmPdvFisc::RetornaDsCondPag()
{
    return ModeloVazio();
}

QAbstractItemModel* TDmPdvFisc::RetornaDsConvenios()
{
    return ModeloVazio();
}

QAbstractItemModel* TDmPdvFisc::RetornaDsCartoes()
{
    return ModeloVazio();
}

QAbstractItemModel* TDmPdvFisc::RetornaDsVendedores()
{
    return ModeloVazio();
}

QAbstractItemModel* TDmPdvFisc::RetornaDsMidias()
{
    return ModeloVazio();
}

// The lookup descriptions come back by value and default-made, so there is no pointer to test; a
// caller looks at the members to see that nothing was configured.
TDescricaoLookup TDmPdvFisc::ConfiguraLookupPromocoes()
{
    return {};
}

TDescricaoLookup TDmPdvFisc::ConfiguraLookupVendedores()
{
    return {};
}

TDescricaoLookup TDmPdvFisc::ConfiguraLookupCondPag()
{
    return {};
}

TDescricaoLookup TDmPdvFisc::ConfiguraLookupConvenios()
{
    return {};
}

TDescricaoLookup TDmPdvFisc::ConfiguraLookupCartoes()
{
    return {};
}

TDescricaoLookup TDmPdvFisc::ConfiguraLookupFinanceiras()
{
    return {};
}

TDescricaoLookup TDmPdvFisc::ConfiguraLookupEmpresas()
{
    return {};
}

TDescricaoLookup TDmPdvFisc::ConfiguraLookupMidias()
{
    return {};
}

// A constant, whatever the product: false here means that no check took place as much as that the
// check failed. A back end without this override therefore gives the negative answer for each
// item.
bool TDmPdvFisc::VerificaEstoqueItem(TProduto&)
{
    return false;
}

bool TDmPdvFisc::VerificaDiaUnicoMovimento(const QString&, const QString&, const QDate&)
{
    return false;
}

// False is the negative answer to "without arrears", so the default does not vouch for the
// customer. VerificaLimiteCredito, VerificaSemChequeDevolvido and VerificaSacadoSemAtraso lean the
// same way.
bool TDmPdvFisc::VerificaClienteSemAtraso(const QString&)
{
    return false;
}

bool TDmPdvFisc::VerificaLimiteCredito(const QString&, double)
{
    return false;
}

// Agrees with RetornaConexaoServidor, which answers null. A back end that overrides one should
// override the other, so that an available server also has a connection to give.
bool TDmPdvFisc::ServidorDisponivel()
{
    return false;
}

// An empty identifier is no request number: the TEF requests expect 10 digits, so the caller has
// to test for empty before passing it on.
void TDmPdvFisc::GeraIdentificadorTef(QString& identificador)
{
    identificador.clear();
}

std::unique_ptr<TColProdutos> TDmPdvFisc::BuscaItensOrcamento(const QString&, const QString&)
{
    return nullptr;
}

std::unique_ptr<TColProdutos> TDmPdvFisc::BuscaItensPedido(const QString&, const QString&, const QString&,
                                                           const QString&)
{
    return nullptr;
}

// Returns nothing and takes the list as const, so an override has to leave the items it finds in
// state of its own.
void TDmPdvFisc::BuscaItensComandas(const QList<int>&) {}

std::unique_ptr<TColServicosCDL> TDmPdvFisc::BuscaServicosCdl(bool)
{
    return nullptr;
}

std::unique_ptr<TOrcamento> TDmPdvFisc::BuscaOrcamento(const QString&, const QString&)
{
    return nullptr;
}

std::unique_ptr<TPedido> TDmPdvFisc::BuscaPedido(const QString&, const QString&, const QString&)
{
    return nullptr;
}

bool TDmPdvFisc::VerificaChequeNaoInformado(TCheque&)
{
    return false;
}

// Answers false for any coupon, as VerificaCuponsGravados does without a number; the two defaults
// cannot contradict each other.
bool TDmPdvFisc::VerificaCupomGravado(const QString&)
{
    return false;
}

void TDmPdvFisc::DesconectaBancoLocal() {}

void TDmPdvFisc::DesconectaBancoServidor() {}

// The settings object keeps what the caller had in it, unlike the string outputs, which are
// cleared. A caller should fill it with usable defaults before the call.
void TDmPdvFisc::BuscaConfLeitor(const QString&, TConfLeitor&) {}

void TDmPdvFisc::InsereConfLeitor(TConfLeitor&) {}

void TDmPdvFisc::AtualizaConfLeitor(TConfLeitor&) {}

// An empty list means no column descriptions at all, so code that takes the first column must
// check the size first.
QList<TColunaGrade> TDmPdvFisc::MontaColunasPesqProduto()
{
    return {};
}

QList<TColunaGrade> TDmPdvFisc::MontaColunasPesqCliente()
{
    return {};
}

// No result is returned, in contrast to CarregaFotoProduto, so an empty byte array is how the
// caller learns that there is no image.
void TDmPdvFisc::CarregaImagemFundo(QByteArray& imagem)
{
    imagem.clear();
}

bool TDmPdvFisc::VerificaNumeroSerie(const QString&, const QString&)
{
    return false;
}

void TDmPdvFisc::GravaCartaoCupom(TCartao&, const QString&) {}

void TDmPdvFisc::CancelaCartaoCupom(const QString&, const QString&) {}

bool TDmPdvFisc::VerificaCuponsGravados()
{
    return false;
}

bool TDmPdvFisc::VerificaMovimentosIntegracao()
{
    return false;
}

std::unique_ptr<TFinanciamento> TDmPdvFisc::BuscaFinanceira(const QString&)
{
    return nullptr;
}

std::unique_ptr<TEmpresa> TDmPdvFisc::BuscaEmpresa()
{
    return nullptr;
}

QAbstractItemModel* TDmPdvFisc::RetornaDsPrecosOperadora(const QString&, const QString&, const QString&, int,
                                                         const QDate&)
{
    return ModeloVazio();
}

QAbstractItemModel* TDmPdvFisc::RetornaDsPromocoes()
{
    return ModeloVazio();
}

bool TDmPdvFisc::VerificaPrecoOperadora(const QString&)
{
    return false;
}

bool TDmPdvFisc::VerificaCaixaAberto()
{
    return false;
}

// The answer is one string for the whole collection, not one per product; the default empties it
// without reading the products.
void TDmPdvFisc::BuscaGruposProdutos(TColProdutos&, QString& grupos)
{
    grupos.clear();
}

QAbstractItemModel* TDmPdvFisc::PesquisaOrcamentos(const QString&, const QString&, const QString&, const QString&)
{
    return ModeloVazio();
}

std::unique_ptr<TColDocuRec> TDmPdvFisc::BuscaDocumentosReceber(const QString&, const QString&, const QDate&,
                                                                const QDate&)
{
    return nullptr;
}

void TDmPdvFisc::BuscaCodigoEmitente(const QString&, QString& codCliente)
{
    codCliente.clear();
}

void TDmPdvFisc::RecuperaCuponsAbertos() {}

void TDmPdvFisc::GravaPagamentoLiquidacao() {}

void TDmPdvFisc::BaixaDocumentoReceber() {}

// Payments already held by the object stay there, because nothing is cleared; the same goes for
// CarregaPagamentosOrcamento.
void TDmPdvFisc::CarregaPagamentosPedido(TEncerramento&) {}

void TDmPdvFisc::CarregaPagamentosOrcamento(TEncerramento&) {}

// Here the output comes first and the searched text after it, the reverse of the string lookups.
// The list is replaced and not added to, so grades of a product loaded earlier do not remain.
void TDmPdvFisc::CarregaGradesProduto(QStringList& grades, const QString&, TProduto&)
{
    grades.clear();
}

std::unique_ptr<TColCreditos> TDmPdvFisc::BuscaCreditosCliente(const QString&, const QString&)
{
    return nullptr;
}

std::unique_ptr<TColLotes> TDmPdvFisc::BuscaLotesProduto(const QString&, const QString&)
{
    return nullptr;
}

void TDmPdvFisc::CadastraCliente(TCliente&) {}

void TDmPdvFisc::ReservadoCliente() {}

QAbstractItemModel* TDmPdvFisc::RetornaDsCidades(const QString&)
{
    return ModeloVazio();
}

TDescricaoLookup TDmPdvFisc::ConfiguraLookupCidades(const QString&)
{
    return {};
}

// Here false is the permissive answer: no duplicate is reported, so a back end that keeps
// customers must override this for duplicates to be noticed.
bool TDmPdvFisc::VerificaClienteDuplicado(const QString&)
{
    return false;
}

void TDmPdvFisc::AtualizaClienteContSer() {}

// Stays false even after GravaReducaoZ is called, since that default stores nothing and answers
// false itself. Code that repeats until the reduction is recorded would not end on these defaults.
bool TDmPdvFisc::VerificaReducaoZGravada(const QString&, const QString&)
{
    return false;
}

bool TDmPdvFisc::GravaReducaoZ(const TDadosReducaoZ&)
{
    return false;
}

bool TDmPdvFisc::GravaEcfGeral(const TDadosReducaoZ&)
{
    return false;
}

bool TDmPdvFisc::GravaReducaoZSemDados(const TReducaoZSemDados&)
{
    return false;
}

// A default-made QDate is null and isValid() answers false, so callers test that before they
// format the date or compare it.
QDate TDmPdvFisc::BuscaDiaSemReducao(const QString&, const QString&)
{
    return {};
}

bool TDmPdvFisc::GravaSangria(const TSangriaSuprimento&)
{
    return false;
}

bool TDmPdvFisc::VerificaCadastroFilial(const QString&)
{
    return false;
}

// Despite the Verifica prefix the answer comes through the string and not as a bool; empty means
// not found.
void TDmPdvFisc::VerificaMidia(const QString&, QString& codigo)
{
    codigo.clear();
}

QAbstractItemModel* TDmPdvFisc::RetornaDsPrecosPromocao(const QString&, const QString&, int)
{
    return ModeloVazio();
}

QAbstractItemModel* TDmPdvFisc::PesquisaPedidos(const QString&, const QString&, const QString&, const QString&,
                                                const QString&)
{
    return ModeloVazio();
}

QAbstractItemModel* TDmPdvFisc::RetornaDsPrecosOperadoraPromocao(const QString&, const QString&, const QString&, int,
                                                                 int, const QDate&)
{
    return ModeloVazio();
}

bool TDmPdvFisc::VerificaSemChequeDevolvido(const QString&)
{
    return false;
}

bool TDmPdvFisc::VerificaSacadoSemAtraso(const QString&)
{
    return false;
}

// Pairs with BuscaProdutosAtivos: a loop bounded by this 0 makes no turn and so never touches the
// null collection, while code that skips the count must test the pointer.
int TDmPdvFisc::ContaProdutosAtivos(int)
{
    return 0;
}

std::unique_ptr<TColProdutos> TDmPdvFisc::BuscaProdutosAtivos(int)
{
    return nullptr;
}

std::unique_ptr<TFilial> TDmPdvFisc::BuscaFilial()
{
    return nullptr;
}

// Answers a bool, not a number, whatever the name suggests.
bool TDmPdvFisc::ContaFormasPagtoEcf()
{
    return false;
}

QAbstractItemModel* TDmPdvFisc::RetornaDsFormasPagtoEcf()
{
    return ModeloVazio();
}

QAbstractItemModel* TDmPdvFisc::AbreFormasPagtoEcf()
{
    return ModeloVazio();
}

// TColunaProduto comes only from De, so an override may put its Texto() in the SQL text: " preco2
// " arrives as PRECO2. The 0.0 cannot be told from a price stored as zero.
double TDmPdvFisc::BuscaValorCampoProduto(const TColunaProduto&, const QString&)
{
    return 0.0;
}

bool TDmPdvFisc::VerificaOrdemNumeroSerie(const QString&, const QString&, const QString&)
{
    return false;
}

bool TDmPdvFisc::VerificaPromocaoPoc(int)
{
    return false;
}

bool TDmPdvFisc::VerificaSegundoProdutoCustoZero(int)
{
    return false;
}

bool TDmPdvFisc::VerificaEstado(const QString&)
{
    return false;
}

// Each call gives the same 0, so the codes are not unique here, and RetornaCodigoSolicitacao gives
// 0 as well. A back end that needs distinct codes has to override both.
int TDmPdvFisc::GeraCodigoSolicitacao()
{
    return 0;
}

int TDmPdvFisc::RetornaCodigoSolicitacao()
{
    return 0;
}

bool TDmPdvFisc::VerificaCupomAtivo(const QString&, const QString&, const QString&)
{
    return false;
}

void TDmPdvFisc::ReservadoFarmacia() {}

void TDmPdvFisc::CancelaFarmaciaPopular(const QString&, const QString&, const QString&) {}

// Nine strings in a row before the date: the compiler accepts any two of them swapped, so check
// the order against the declaration when calling or overriding.
void TDmPdvFisc::GravaFarmaciaPopular(const QString&, const QString&, const QString&, const QString&, const QString&,
                                      const QString&, const QString&, const QString&, const QString&, const QDate&)
{
}

// The two integers and two doubles at the end convert into each other silently, so a wrong order
// there would compile and could cut off decimals.
void TDmPdvFisc::GravaItemFarmaciaPopular(const QString&, const QString&, const QString&, const QString&,
                                          const QString&, const QString&, int, int, double, double)
{
}

void TDmPdvFisc::GravaMovimentoCaixa(const QString&, const QString&, double, const QString&) {}

std::unique_ptr<TColDAVEmitidos> TDmPdvFisc::BuscaDavsEmitidos(const QString&, const QString&)
{
    return nullptr;
}

int TDmPdvFisc::ContaDavsPeriodo(const QString&, const QString&)
{
    return 0;
}

// Two kinds of "nothing" are possible, a null pointer as here and a list without lines; callers
// must allow for both.
std::unique_ptr<QStringList> TDmPdvFisc::MontaRelatorioMeiosPagamento(const QDate&, const QDate&)
{
    return nullptr;
}

void TDmPdvFisc::GeraArquivoDav(const QDate&, const QDate&) {}

void TDmPdvFisc::GravaDavTexto() {}

void TDmPdvFisc::ImportaCadastrosArquivo(const QString&) {}

std::unique_ptr<TColecaoAnexoVI> TDmPdvFisc::MontaAnexoVI(int, const QDate&, const QDate&)
{
    return nullptr;
}

bool TDmPdvFisc::GravaDadosReducaoZ(const TDadosReducaoZ&)
{
    return false;
}

void TDmPdvFisc::GravaDocumentoEmitido(const TDemaisDocumentos&) {}

// False even for a document just passed to GravaDocumentoEmitido, because that default keeps
// nothing.
bool TDmPdvFisc::DocumentoEmitidoGravado(const TDemaisDocumentos&)
{
    return false;
}

std::unique_ptr<TColecaoPedidos> TDmPdvFisc::BuscaPedidosPeriodo(bool, bool, const QDate&, const QDate&)
{
    return nullptr;
}

QAbstractItemModel* TDmPdvFisc::RetornaDsTransportadoras()
{
    return ModeloVazio();
}

QAbstractItemModel* TDmPdvFisc::AbreTransportadoras()
{
    return ModeloVazio();
}

QAbstractItemModel* TDmPdvFisc::RetornaDsOperacoesNota()
{
    return ModeloVazio();
}

QAbstractItemModel* TDmPdvFisc::AbreOperacoesNota()
{
    return ModeloVazio();
}

void TDmPdvFisc::GravaNotaFiscal(TNotaFiscal&) {}

void TDmPdvFisc::ExcluiNotaFiscal(const QString&, const QString&) {}

// Matches GravaNotaFiscal and ExcluiNotaFiscal, which do nothing by default: no invoice is stored,
// so none is found.
std::unique_ptr<TNotaFiscal> TDmPdvFisc::BuscaNotaFiscal(const QString&, const QString&)
{
    return nullptr;
}

bool TDmPdvFisc::GravaCredito(double)
{
    return false;
}

QAbstractItemModel* TDmPdvFisc::RetornaDsComandas(const QString&, int)
{
    return ModeloVazio();
}

std::unique_ptr<TComanda> TDmPdvFisc::BuscaComanda(const QString&)
{
    return nullptr;
}

void TDmPdvFisc::BuscaDescricaoGrade(const QString&, const QString&, QString& descricao)
{
    descricao.clear();
}

// ReabreComandas and FechaComandas change nothing here; only the closing call names its tabs, so
// an override of the reopening one must know from its own state which to reopen.
void TDmPdvFisc::ReabreComandas() {}

void TDmPdvFisc::FechaComandas(const QList<int>&) {}

bool TDmPdvFisc::VerificaKit(const QString&)
{
    return false;
}

std::unique_ptr<TComponentesKit> TDmPdvFisc::BuscaComponentesKit(const QString&)
{
    return nullptr;
}

// Both outputs are set: the quantity is 0.0 and the component name is emptied, so a name left over
// from another kit is not blamed for the shortage.
double TDmPdvFisc::ConsultaEstoqueKit(const QString&, QString& componenteLimitante)
{
    componenteLimitante.clear();
    return 0.0;
}

bool TDmPdvFisc::VerificaServico(const QString&)
{
    return false;
}

// Zero is neutral here: taken from a stock of 12.0 it leaves 12.0.
double TDmPdvFisc::BuscaQuantidadeNaoBaixada(const QString&, const QString&)
{
    return 0.0;
}

bool TDmPdvFisc::VerificaValidaEstoqueGrupo(const QString&)
{
    return false;
}

void TDmPdvFisc::BuscaClientePorCpf(const QString&, QString& codCliente)
{
    codCliente.clear();
}

std::unique_ptr<TDadosReducaoZ> TDmPdvFisc::BuscaUltimaReducaoZ(const QString&, const QString&, const QString&)
{
    return nullptr;
}

// The connection passed in is neither kept nor used, so RetornaConexaoLocal and
// RetornaConexaoServidor go on answering null afterwards.
void TDmPdvFisc::TrocaConexao(TConexaoSql*, const QString&) {}

int TDmPdvFisc::BuscaTipoDav()
{
    return 0;
}

// This and the cursor queries that follow it, down to BuscaMaquinasEmpresa, answer a null cursor
// and not one without rows. Report code must test the pointer before it asks for the first row.
std::unique_ptr<TCursorLinhas> TDmPdvFisc::BuscaUnidades(const QString&, const QString&, const QString&)
{
    return nullptr;
}

std::unique_ptr<TCursorLinhas> TDmPdvFisc::BuscaProdutosVendidos(const QString&, const QString&, const QString&)
{
    return nullptr;
}

std::unique_ptr<TCursorLinhas> TDmPdvFisc::BuscaNotasSaidaPeriodo(const QString&, const QString&, const QString&)
{
    return nullptr;
}

std::unique_ptr<TCursorLinhas> TDmPdvFisc::BuscaItensNotaSaida(const QString&, const QString&, const QString&)
{
    return nullptr;
}

std::unique_ptr<TCursorLinhas> TDmPdvFisc::BuscaTotaisNotaSaida(const QString&, const QString&, const QString&)
{
    return nullptr;
}

std::unique_ptr<TCursorLinhas> TDmPdvFisc::BuscaReducoesZPeriodo(const QString&, const QString&, const QString&)
{
    return nullptr;
}

std::unique_ptr<TCursorLinhas> TDmPdvFisc::BuscaVendasProdutoDia(const QString&, const QString&, const QString&)
{
    return nullptr;
}

std::unique_ptr<TCursorLinhas> TDmPdvFisc::BuscaTotalizadoresDia(const QString&, const QString&, const QString&)
{
    return nullptr;
}

std::unique_ptr<TCursorLinhas> TDmPdvFisc::BuscaCuponsDia(const QString&, const QString&, const QString&)
{
    return nullptr;
}

std::unique_ptr<TCursorLinhas> TDmPdvFisc::BuscaItensCupomDia(const QString&, const QString&, const QString&,
                                                              const QString&)
{
    return nullptr;
}

std::unique_ptr<TCursorLinhas> TDmPdvFisc::BuscaCuponsItensPeriodo(const QString&, const QString&, const QString&,
                                                                   const QString&)
{
    return nullptr;
}

std::unique_ptr<TCursorLinhas> TDmPdvFisc::BuscaResumoAliquotas(const QString&, const QString&, const QString&)
{
    return nullptr;
}

std::unique_ptr<TCursorLinhas> TDmPdvFisc::BuscaValorInventario(const QString&, const QString&, const QString&)
{
    return nullptr;
}

std::unique_ptr<TCursorLinhas> TDmPdvFisc::BuscaItensInventario(const QString&, const QString&, const QString&)
{
    return nullptr;
}

std::unique_ptr<TCursorLinhas> TDmPdvFisc::BuscaMaquinasEmpresa(const QString&)
{
    return nullptr;
}

std::unique_ptr<TColBicos> TDmPdvFisc::BuscaFechamentoBicos()
{
    return nullptr;
}

std::unique_ptr<TColAbastecimento> TDmPdvFisc::BuscaAbastecimentosBico(const QString&)
{
    return nullptr;
}

std::unique_ptr<TColAbastecimento> TDmPdvFisc::BuscaPrecoAbastecimento(const QString&, const QString&, const QDate&)
{
    return nullptr;
}

bool TDmPdvFisc::GravaAfericao(const QString&, const QString&, const QDate&)
{
    return false;
}

// 0.0 has to be read as "no promotional price". Put straight into a lowest-price choice against
// 10.00 it would win and give the item away, so callers compare only a value above zero.
// BuscaPrecoPromocional follows the same rule.
double TDmPdvFisc::BuscaPrecoPromocionalGrade(const QString&, const QString&)
{
    return 0.0;
}

std::unique_ptr<TColCheques> TDmPdvFisc::BuscaChequesEmitente(bool, const QString&)
{
    return nullptr;
}

std::unique_ptr<TColContaCx> TDmPdvFisc::BuscaContasDespesa()
{
    return nullptr;
}

bool TDmPdvFisc::GravaDespesa(const QString&, const QString&, const QString&, double, double, double)
{
    return false;
}

void TDmPdvFisc::BuscaTurnoAtual(const QString&, QString& turno)
{
    turno.clear();
}

// False tells the caller that the fuelling is still there; RestauraAbastecimento answers alike,
// while RestauraAbastecimentosCupom returns nothing.
bool TDmPdvFisc::ExcluiAbastecimento(const TColAbastecimento&)
{
    return false;
}

bool TDmPdvFisc::RestauraAbastecimento(const QString&, const QString&, const QString&, const QString&)
{
    return false;
}

void TDmPdvFisc::RestauraAbastecimentosCupom() {}

std::unique_ptr<QStringList> TDmPdvFisc::BuscaHistoricosPadrao()
{
    return nullptr;
}

// Eight strings and then five doubles: swapped neighbours still compile, and an override has to
// repeat this parameter list exactly, or it becomes a separate method and this default goes on
// answering false.
bool TDmPdvFisc::GravaAbastecimento(const QString&, const QString&, const QString&, const QString&, const QString&,
                                    const QString&, const QString&, const QString&, double, double, double, double,
                                    double)
{
    return false;
}

bool TDmPdvFisc::VerificaCartaFreteNaoUsada(const QString&, const QString&, const QString&)
{
    return false;
}

std::unique_ptr<TCursorLinhas> TDmPdvFisc::BuscaTransportadoras()
{
    return nullptr;
}

std::unique_ptr<TCursorLinhas> TDmPdvFisc::BuscaContratoCliente(const QString&)
{
    return nullptr;
}

std::unique_ptr<TCursorLinhas> TDmPdvFisc::BuscaChequesTroco()
{
    return nullptr;
}

void TDmPdvFisc::GravaCartaFrete(TCartaFrete&) {}

void TDmPdvFisc::GravaChequeTroco(TCheque&) {}

// Takes no argument, so an override must already know which cheques were given as change.
void TDmPdvFisc::BaixaChequesTroco() {}

std::unique_ptr<TColBicos> TDmPdvFisc::BuscaEncerrantesDia(const QDate&)
{
    return nullptr;
}

std::unique_ptr<TColBicos> TDmPdvFisc::BuscaVolumesBicos(const QDate&)
{
    return nullptr;
}

std::unique_ptr<TColBicos> TDmPdvFisc::BuscaEncerrantesCupom()
{
    return nullptr;
}

// Null covers both "no pending readings" and "not supported", so the caller cannot use it to tell
// whether the back end handles pumps.
std::unique_ptr<TColBicos> TDmPdvFisc::BuscaEncerrantesPendentes()
{
    return nullptr;
}

bool TDmPdvFisc::VerificaMaquinaEmUso()
{
    return false;
}

std::unique_ptr<TColAbastecimento> TDmPdvFisc::BuscaAbastecimentosPendentes()
{
    return nullptr;
}

// Like VerificaMidia this answers through the string: an empty code means the nozzle was not
// found.
void TDmPdvFisc::VerificaBico(const QString&, QString& codBico)
{
    codBico.clear();
}

void TDmPdvFisc::BuscaCrz(const QString&, QString& crz)
{
    crz.clear();
}

std::unique_ptr<TAbastecimento> TDmPdvFisc::BuscaAbastecimento(const QString&, const QString&, const QDate&)
{
    return nullptr;
}

double TDmPdvFisc::BuscaPrecoPromocional(const QString&, const QString&)
{
    return 0.0;
}

bool TDmPdvFisc::VerificaClienteAutorizado(const QString&)
{
    return false;
}

bool TDmPdvFisc::VerificaPromocoesCliente(const QString&, const QString&)
{
    return false;
}

// False without limits: no output parameter exists here, so an override that finds some must keep
// them elsewhere.
bool TDmPdvFisc::BuscaLimitesPromocao(const QString&, const QString&, double, double)
{
    return false;
}

std::unique_ptr<TColAbastecimento> TDmPdvFisc::BuscaVolumesVendidosBico()
{
    return nullptr;
}

// An empty status is not one of the nozzle's states; code that branches on the text needs a case
// for it.
void TDmPdvFisc::BuscaStatusBico(const QString&, QString& status)
{
    status.clear();
}

// The base works out no due date in this or the two methods below. The null date stays null
// through further arithmetic, as addDays(15) on it is null again, so an unset due date does not
// turn into a plausible wrong one; callers test isValid() before they store it.
QDate TDmPdvFisc::CalculaVencimentoQuinzenal(int, int, const QDate&)
{
    return {};
}

QDate TDmPdvFisc::CalculaVencimentoMensal(int, int, const QDate&)
{
    return {};
}

QDate TDmPdvFisc::CalculaVencimentoSemanal(int, int, const QDate&)
{
    return {};
}

// A back end without the print-settings table keeps none: the preview's font size and zoom
// then last as long as the report's job, and leaving the preview is no failure.
void TDmPdvFisc::GravaConfiguracaoRelatorio(const QString&, const QString&, const QString&, int, int) {}
