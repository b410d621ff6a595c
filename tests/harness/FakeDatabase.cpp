/*
 * Stands in for the sale database with tables in memory, a call log and injected failures. An
 * operation first goes through Registra, which logs and counts it and may throw; a write then goes
 * through Grava, which files it as pending or confirmed depending on whether a transaction is
 * open. Confirming moves the pending writes over, undoing drops them. Tests fill the tables and
 * flags beforehand and read the logs and counters afterwards.
 */
#include "FakeDatabase.h"

#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/interfaces/ClassAnexoVI.h"
#include "core/registros/ClassCliente.h"
#include "core/registros/classOperador.h"
#include "core/registros/classProduto.h"

#include <QtGui/QStandardItemModel>

FakeDatabase::FakeDatabase() = default;

FakeDatabase::~FakeDatabase() = default;

int FakeDatabase::Chamadas(const QString& operacao) const
{
    return contagem_.value(operacao);
}

void FakeDatabase::FalhaEm(const QString& operacao, int enesimaChamada)
{
    // The count starts at 1 and includes calls already made: with 2, the second call since
    // construction throws and the third passes. Each operation holds one such number, so a later
    // request replaces the earlier one.
    falhas_[operacao] = enesimaChamada;
}

void FakeDatabase::Registra(const QString& operacao, const QStringList& argumentos)
{
    // The call is logged and counted before the throw, so a failed call still shows in the log. An
    // operation with no failure set looks up 0, which n never equals as it starts at 1.
    diario << operacao + QLatin1Char('(') + argumentos.join(QStringLiteral(", ")) + QLatin1Char(')');
    const int n = ++contagem_[operacao];
    if (falhas_.value(operacao) == n)
        throw ErroBancoDados(QStringLiteral("Falha injetada em ") + operacao);
}

void FakeDatabase::Grava(const QString& escrita)
{
    // Outside a transaction a write counts as confirmed at once, and is also listed apart so a
    // test can tell it was made without one.
    if (transacaoAtiva) {
        pendentes << escrita;
        return;
    }
    foraDeTransacao << escrita;
    confirmados << escrita;
}

template <class T>
std::unique_ptr<T> FakeDatabase::Busca(const QString& operacao, const QMap<QString, std::function<void(T&)>>& tabela,
                                       const QString& codigo)
{
    Registra(operacao, {codigo});
    // An operation named in buscasNulas finds nothing even for a code the table has; the call is
    // logged either way.
    if (buscasNulas.contains(operacao) || !tabela.contains(codigo))
        return nullptr;
    auto registro = std::make_unique<T>();
    // The table holds functions that fill a record, so each search gives the caller a new one of
    // its own and changes to it do not reach later searches.
    tabela.value(codigo)(*registro);
    return registro;
}

std::unique_ptr<TProduto> FakeDatabase::BuscaProduto(const QString& codigoDigitado)
{
    return Busca(QStringLiteral("BuscaProduto"), produtos, codigoDigitado);
}

std::unique_ptr<TOperador> FakeDatabase::BuscaOperador(const QString& codOperador)
{
    return Busca(QStringLiteral("BuscaOperador"), operadores, codOperador);
}

std::unique_ptr<TCliente> FakeDatabase::BuscaCliente(const QString& codCliente)
{
    return Busca(QStringLiteral("BuscaCliente"), clientes, codCliente);
}

void FakeDatabase::CarregaParametros(TParamsEcf& params)
{
    Registra(QStringLiteral("CarregaParametros"));
    if (parametros)
        parametros(params);
}

bool FakeDatabase::VerificaCaixaAberto()
{
    Registra(QStringLiteral("VerificaCaixaAberto"));
    return caixaAberto;
}

bool FakeDatabase::VerificaCupomGravado(const QString& cupom)
{
    Registra(QStringLiteral("VerificaCupomGravado"), {cupom});
    return cuponsGravados.contains(cupom);
}

bool FakeDatabase::VerificaEstoqueItem(TProduto& item)
{
    Registra(QStringLiteral("VerificaEstoqueItem"), {item.GetCodProd()});
    return true;
}

void FakeDatabase::IniciaTransacao(int transacao)
{
    Registra(QStringLiteral("IniciaTransacao"), {QString::number(transacao)});
    // Transactions do not nest: a second start is only counted, and the first confirmation or undo
    // ends the one that is open.
    if (transacaoAtiva) {
        ++iniciosAninhados;
        return;
    }
    transacaoAtiva = true;
}

void FakeDatabase::ConfirmaTransacao(int transacao)
{
    Registra(QStringLiteral("ConfirmaTransacao"), {QString::number(transacao)});
    // This failure undoes the transaction before throwing, so the log shows both operations and
    // the pending writes are lost. One injected through FalhaEm throws in Registra instead,
    // leaving the transaction open and its writes pending.
    if (falhaNaConfirmacao) {
        DesfazTransacao(transacao);
        throw ErroBancoDados(QStringLiteral("Falha injetada na confirmação"));
    }
    confirmados << pendentes;
    pendentes.clear();
    transacaoAtiva = false;
    ++confirmacoes;
}

void FakeDatabase::DesfazTransacao(int transacao)
{
    Registra(QStringLiteral("DesfazTransacao"), {QString::number(transacao)});
    // An undo with nothing open is logged but not counted in desfeitas, so a caller may undo again
    // after a failed confirmation.
    if (!transacaoAtiva)
        return;
    pendentes.clear();
    transacaoAtiva = false;
    ++desfeitas;
}

bool FakeDatabase::GravaItemVenda()
{
    Registra(QStringLiteral("GravaItemVenda"));
    Grava(QStringLiteral("item"));
    return true;
}

void FakeDatabase::GravaOperacaoItem(const QString& operacao, int indiceItem)
{
    Registra(QStringLiteral("GravaOperacaoItem"), {operacao, QString::number(indiceItem)});
    Grava(QStringLiteral("operacao %1 %2").arg(operacao).arg(indiceItem));
}

void FakeDatabase::ConfirmaItemVenda(int indiceItem)
{
    Registra(QStringLiteral("ConfirmaItemVenda"), {QString::number(indiceItem)});
    // Only the logging is added here; the inherited implementation does the work.
    TDmPdvFisc::ConfirmaItemVenda(indiceItem);
}

void FakeDatabase::BaixaEstoqueItem(int indiceItem)
{
    Registra(QStringLiteral("BaixaEstoqueItem"), {QString::number(indiceItem)});
    Grava(QStringLiteral("estoque %1").arg(indiceItem));
}

void FakeDatabase::EstornaEstoqueItem(TProduto& item)
{
    Registra(QStringLiteral("EstornaEstoqueItem"), {item.GetCodProd()});
    Grava(QStringLiteral("estorno ") + item.GetCodProd());
}

bool FakeDatabase::FinalizaCupomBanco()
{
    Registra(QStringLiteral("FinalizaCupomBanco"));
    Grava(QStringLiteral("fechamento"));
    return true;
}

void FakeDatabase::CancelaCupomBanco()
{
    Registra(QStringLiteral("CancelaCupomBanco"));
    Grava(QStringLiteral("cancelamento"));
}

void FakeDatabase::GravaDocumentoEmitido(const TDemaisDocumentos& documento)
{
    Registra(QStringLiteral("GravaDocumentoEmitido"), {documento.Denominacao, QString::number(documento.COO)});
    documentos << QStringLiteral("%1 %2 %3 %4 %5")
                      .arg(documento.Denominacao)
                      .arg(documento.COO)
                      .arg(documento.GNF)
                      .arg(documento.GRG)
                      .arg(documento.CDC);
    Grava(QStringLiteral("documento ") + documento.Denominacao);
}

bool FakeDatabase::ExcluiAbastecimento(const TColAbastecimento& abastecimentos)
{
    // Each entry is a call of its own in the log, so a failure set for the second one leaves the
    // first one's write in place. An empty list logs nothing and still succeeds.
    for (int i = 0; i < abastecimentos.Count(); ++i) {
        const TAbastecimento& a = *abastecimentos.GetItem(i);
        const QString chave = a.GetCodBico() + QLatin1Char(' ') + a.GetHora();
        Registra(QStringLiteral("ExcluiAbastecimento"), {chave});
        Grava(QStringLiteral("ExcluiAbastecimento(") + chave + QLatin1Char(')'));
    }
    return true;
}

void FakeDatabase::CancelaCartaoCupom(const QString& cupom, const QString& identificacao)
{
    Registra(QStringLiteral("CancelaCartaoCupom"), {cupom, identificacao});
    Grava(QStringLiteral("CancelaCartaoCupom ") + cupom + QLatin1Char(' ') + identificacao);
}

bool FakeDatabase::GravaCredito(double valor)
{
    Registra(QStringLiteral("GravaCredito"), {FormataNumeroBr(valor, 2)});
    // A refused credit is logged as a call but leaves no write, and the caller gets false.
    if (creditoGravado)
        Grava(QStringLiteral("GravaCredito ") + FormataNumeroBr(valor, 2));
    return creditoGravado;
}

TDescricaoLookup FakeDatabase::ConfiguraLookupMidias()
{
    Registra(QStringLiteral("ConfiguraLookupMidias"));
    // The model is rebuilt from midias on each call and stays owned by this object. The pointer
    // handed out is therefore good only until the next call or the end of the fake.
    modeloMidias_ = std::make_unique<QStandardItemModel>(0, 2);
    modeloMidias_->setHorizontalHeaderLabels({QStringLiteral("CODIGOMIDIA"), QStringLiteral("DESCRICAOMIDIA")});
    for (auto m = midias.cbegin(); m != midias.cend(); ++m)
        modeloMidias_->appendRow({new QStandardItem(m.key()), new QStandardItem(m.value())});
    return {modeloMidias_.get(), QStringLiteral("CodigoMidia"), QStringLiteral("DescricaoMidia")};
}

// As the database does: the code zero-filled to 4, or empty after the message.
void FakeDatabase::VerificaMidia(const QString& codMidia, QString& codigo)
{
    Registra(QStringLiteral("VerificaMidia"), {codMidia});
    // "7" becomes "0007" and a blank code "0000", while a code longer than 4 is kept whole; the
    // keys of midias must have the padded form to be found.
    codigo = codMidia.trimmed().rightJustified(4, QLatin1Char('0'));
    if (midias.contains(codigo))
        return;
    codigo.clear();
    MostraMensagem(QStringLiteral("Tipo de mídia não cadastrado !"), mtInformacao, mbOk);
}
