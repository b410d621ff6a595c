/*
 * Turns a settlement's closing record into one line of named fields and, later, back into a record
 * that can be described or written to the database. Reading goes through LiquidacaoAnotada, which
 * puts a fresh TEncerramento in the printer object's place for one and gives the former back when
 * it is destroyed, so anything taken from Enc() is good only during that object's life. The
 * questions about cards look at the text alone and leave the till's record untouched. Recording
 * refuses an undone card first, then an unreadable note, and opens its transaction only once it
 * knows that some document is still open.
 */
#include "core/controle/LiquidacaoAnotada.h"

#include "core/config/Contexto.h"
#include "core/config/LogPassos.h"
#include "core/config/Relogio.h"
#include "core/controle/CamposNota.h"
#include "core/controle/FechamentoAnotado.h"
#include "core/controle/GravacaoLiquidacao.h"
#include "core/controle/OperadorAnotado.h"
#include "core/interfaces/GuardaTransacao.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/ValorMonetario.h"
#include "core/registros/classCartao.h"
#include "core/registros/classEncerramento.h"

#include <optional>

namespace {

// Marks the text as a settlement's note of this layout.
const QString kVersaoLiquidacao = QStringLiteral("v");
// A note with any other value here is left unread: Lida() stays false, descriptions come back
// empty and RegistraLiquidacaoAnotada raises.
const QString kVersaoLiquidacaoAtual = QStringLiteral("1");
const QString kFormatoVencimento = QStringLiteral("yyyyMMdd");
const QString kFormatoHoraLiquidacao = QStringLiteral("HHmmss");
// The TEF identifications of the cards that paid it, and the mark of one undone.
const QString kCartoes = QStringLiteral("tef");
const QString kCartaoDesfeito = QStringLiteral("cde");

// Amounts travel as whole cents, so 12.34 is noted as 1234 and no decimal separator has to be
// agreed between writer and reader.
QString CentavosAnotados(double valor)
{
    return QString::number(EmCentavos(valor));
}

// Text that is not a number gives 0 from toLongLong; Lida() does not look at amounts.
double LeCentavosLiquidacao(const TCamposNota& q, const QString& chave)
{
    return DeCentavos(q.Le(chave).toLongLong());
}

// One document: its keys, its due date and the amounts the settlement gave it.
QString AnotaDocumento(const TDocuRec& d)
{
    // Each document is a complete field text of its own, nested as part of the value of "doc". The
    // reader splits that value at ';', so a document's text must not hold a bare one.
    TCamposNota q;
    q.Poe(QStringLiteral("tip"), d.GetTipoDocto());
    q.Poe(QStringLiteral("cod"), d.GetCodDocto());
    q.Poe(QStringLiteral("ven"), d.GetDtVencimento().toString(kFormatoVencimento));
    q.Poe(QStringLiteral("val"), CentavosAnotados(d.GetValorDocto()));
    q.Poe(QStringLiteral("des"), CentavosAnotados(d.GetValorDesc()));
    q.Poe(QStringLiteral("jur"), CentavosAnotados(d.GetJurosMulta()));
    return q.Texto();
}

// Reads the same six keys AnotaDocumento writes; a key renamed in one must be renamed in the
// other. An unreadable due date becomes an invalid QDate.
std::unique_ptr<TDocuRec> DocumentoDaNota(const QString& texto)
{
    const TCamposNota q(texto);
    auto d = std::make_unique<TDocuRec>();
    d->SetTipoDocto(q.Le(QStringLiteral("tip")));
    d->SetCodDocto(q.Le(QStringLiteral("cod")));
    d->SetDtVencimento(QDate::fromString(q.Le(QStringLiteral("ven")), kFormatoVencimento));
    d->SetValorDocto(LeCentavosLiquidacao(q, QStringLiteral("val")));
    d->SetValorDesc(LeCentavosLiquidacao(q, QStringLiteral("des")));
    d->SetJurosMulta(LeCentavosLiquidacao(q, QStringLiteral("jur")));
    return d;
}

QString DescreveLiquidacao(const QString& cliente, const QString& nome, const TColDocuRec& documentos)
{
    QStringList codigos;
    for (const auto& documento : documentos)
        codigos << documento->GetCodDocto();
    return (codigos.size() == 1 ? QStringLiteral("A liquidação do documento ")
                                : QStringLiteral("A liquidação dos documentos "))
           + codigos.join(QStringLiteral(", ")) + QStringLiteral(" do cliente ") + cliente + QStringLiteral(" - ")
           + nome;
}

// The noted settlement rebuilt in a closing record of its own, while it lives: the record the
// till holds (a sale's, or a settlement in progress) is set aside meanwhile.
class LiquidacaoAnotada {
public:
    // The exchange happens in the initializer, before the body runs, so Enc() below is already the
    // empty record and not the till's own.
    explicit LiquidacaoAnotada(const QString& dados)
        : guardado_(ImpressoraFiscal()->TrocaEncerramento(std::make_unique<TEncerramento>()))
    {
        const TCamposNota q(dados);
        // Returning here leaves autoria_ without a value, which is how Lida() learns that nothing
        // was rebuilt.
        if (q.Le(kVersaoLiquidacao) != kVersaoLiquidacaoAtual)
            return;
        TEncerramento& enc = Enc();
        enc.GetCliente()->SetCodCliente(q.Le(QStringLiteral("cli")));
        enc.GetCliente()->SetNome(q.Le(QStringLiteral("nom")));
        // Empty parts are skipped so that an empty "doc" gives no document instead of one blank
        // one, and Lida() can then reject the note.
        for (const QString& documento : q.Le(QStringLiteral("doc")).split(u';', Qt::SkipEmptyParts))
            enc.GetColDocuRec()->Add(DocumentoDaNota(documento));
        enc.SetHoraLiquidacao(QTime::fromString(q.Le(QStringLiteral("hor")), kFormatoHoraLiquidacao));
        autoria_ = AplicaFechamentoAnotado(q.Le(QStringLiteral("fec")), enc);
    }
    // The rebuilt record comes back from the exchange and is destroyed at once. Two of these
    // objects must end in the reverse order of their creation, or the wrong record would be left
    // with the printer object.
    ~LiquidacaoAnotada() { ImpressoraFiscal()->TrocaEncerramento(std::move(guardado_)); }
    LiquidacaoAnotada(const LiquidacaoAnotada&) = delete;
    LiquidacaoAnotada& operator=(const LiquidacaoAnotada&) = delete;

    // Needs both the authorship from the closing's note and at least one document; a caller asks
    // this before using Autoria().
    bool Lida() const { return autoria_.has_value() && !Enc().GetColDocuRec()->Vazia(); }
    // Dereferences the optional unchecked, so it is valid only after Lida() returned true.
    const TAutoriaFechamento& Autoria() const { return *autoria_; }
    TEncerramento& Enc() const { return *ImpressoraFiscal()->Encerramento(); }
    QString Descricao() const
    {
        const TCliente& cliente = *Enc().GetCliente();
        return DescreveLiquidacao(cliente.GetCodCliente(), cliente.GetNome(), *Enc().GetColDocuRec());
    }

private:
    std::unique_ptr<TEncerramento> guardado_;
    std::optional<TAutoriaFechamento> autoria_;
};

// A document of the customer that is still open, of its type.
bool EmAberto(TDmPdvFisc& banco, const QString& cliente, const TDocuRec& documento)
{
    // Both ends of the due date range are the document's own date, which narrows the search to
    // that single day.
    const std::unique_ptr<TColDocuRec> abertos = banco.BuscaDocumentosReceber(
        cliente, documento.GetCodDocto(), documento.GetDtVencimento(), documento.GetDtVencimento());
    // The search is not given the type, so it is compared here: the same number and date under
    // another type does not count. A null list counts as not open.
    return abertos
           && abertos->Primeiro([&](const TDocuRec& d) { return d.GetTipoDocto() == documento.GetTipoDocto(); });
}

// Leaves on the list only the documents still open; the others were settled before (by this
// settlement's commit, or by another till) and are logged.
void DeixaOsAbertos(TDmPdvFisc& banco, TEncerramento& enc)
{
    TColDocuRec& documentos = *enc.GetColDocuRec();
    const QString cliente = enc.GetCliente()->GetCodCliente();
    // Goes from the last to the first because removing item i shifts those after it; going forward
    // would skip the one that follows each removal. The log line is written before the removal,
    // while index i still names the document.
    for (int i = documentos.Count() - 1; i >= 0; --i) {
        if (EmAberto(banco, cliente, *documentos.GetItem(i)))
            continue;
        EscreveLog(QStringLiteral("Liquidação anotada: o documento %1 do cliente %2 já não está em aberto.")
                       .arg(documentos.GetItem(i)->GetCodDocto(), cliente));
        documentos.Remove(i);
    }
}

// The means whose own documents the note cannot rebuild go unrecorded, so that nothing is
// filed half: their amounts leave the record, and the operator is told to file them.
void TiraMeiosComDocumentos(TEncerramento& enc)
{
    enc.SetVlrCheque(0);
    enc.SetVlrChPreDatado(0);
    enc.SetVlrConvenio(0);
    enc.SetVlrCartao(0);
}

} // namespace

QString AnotaLiquidacao(const TEncerramento& enc, const TOperador* operador)
{
    TCamposNota q;
    q.Poe(kVersaoLiquidacao, kVersaoLiquidacaoAtual);
    // A record without a customer is noted with blank code and name, and Lida() does not reject it
    // for that.
    const TCliente* cliente = enc.GetCliente();
    q.Poe(QStringLiteral("cli"), cliente ? cliente->GetCodCliente() : QString());
    q.Poe(QStringLiteral("nom"), cliente ? cliente->GetNome() : QString());
    QStringList documentos;
    for (const auto& documento : *enc.GetColDocuRec())
        documentos << AnotaDocumento(*documento);
    q.Poe(QStringLiteral("doc"), documentos.join(u';'));
    q.Poe(QStringLiteral("hor"), Relogio().Agora().time().toString(kFormatoHoraLiquidacao));
    q.Poe(QStringLiteral("fec"), AnotaFechamento(enc, operador));
    // Trimmed here because LiquidacaoDoCartao trims what it looks for and then compares whole
    // texts.
    QStringList cartoes;
    for (const auto& cartao : *enc.GetCartoes())
        cartoes << cartao->GetIdentificacao().trimmed();
    q.Poe(kCartoes, cartoes.join(u';'));
    return q.Texto();
}

// The mark is tested first, so an undone card costs no exchange of the till's record.
QString DescricaoLiquidacaoAnotada(const QString& dados)
{
    if (CartaoDaLiquidacaoDesfeito(dados))
        return {};
    const LiquidacaoAnotada liquidacao(dados);
    return liquidacao.Lida() ? liquidacao.Descricao() : QString();
}

bool CartaoDaLiquidacaoDesfeito(const QString& dados)
{
    return TCamposNota(dados).Le(kCartaoDesfeito) == QLatin1String("1");
}

// A blank identification matches no settlement. The comparison is exact: "12" does not find a card
// noted as "123".
bool LiquidacaoDoCartao(const QString& dados, const QString& identificacao)
{
    const QString procurada = identificacao.trimmed();
    return !procurada.isEmpty() && TCamposNota(dados).Le(kCartoes).split(u';', Qt::SkipEmptyParts).contains(procurada);
}

// The mark is appended to the text, not set in a rebuilt note, so the fields already there stay
// exactly as written. This relies on '&' being what separates fields. Marking twice gives the same
// text as marking once.
QString LiquidacaoComCartaoDesfeito(const QString& dados)
{
    if (CartaoDaLiquidacaoDesfeito(dados))
        return dados;
    TCamposNota marca;
    marca.Poe(kCartaoDesfeito, QStringLiteral("1"));
    return dados + u'&' + marca.Texto();
}

// For an unreadable note only the type and the receipt are filled, and the caller gets a document
// without description or payments.
TDocumentoDoCartao DocumentoDaLiquidacao(const QString& dados, const QString& recibo)
{
    const LiquidacaoAnotada liquidacao(dados);
    TDocumentoDoCartao documento;
    documento.tipo = TDocumentoDoCartao::Tipo::Liquidacao;
    documento.cupom = recibo;
    if (!liquidacao.Lida())
        return documento;
    const QString descricao = liquidacao.Descricao();
    // The description opens with a capital "A"; lowering that letter lets it stand inside a
    // sentence.
    documento.liquidacao = descricao.left(1).toLower() + descricao.mid(1);
    documento.documentos = liquidacao.Enc().GetColDocuRec()->Count();
    // What the customer paid in it besides the card, which goes back to him.
    liquidacao.Enc().SetVlrCartao(0);
    documento.outrosMeios = PagamentosDoFechamento(liquidacao.Enc());
    return documento;
}

// Calling this again after a success writes nothing, since the documents are then no longer open
// and the result is empty.
QString RegistraLiquidacaoAnotada(const QString& dados, int cooRecibo)
{
    if (CartaoDaLiquidacaoDesfeito(dados))
        return {};
    const LiquidacaoAnotada liquidacao(dados);
    if (!liquidacao.Lida())
        throw ErroBancoDados(QStringLiteral("A anotação da liquidação não pôde ser lida: ") + dados);
    TEncerramento& enc = liquidacao.Enc();
    const QString descricao = liquidacao.Descricao();
    // Both texts are taken from the amounts before TiraMeiosComDocumentos zeroes them; afterwards
    // the cheque, agreement and card payments could no longer be named.
    const QString pagamentos = PagamentosDoFechamento(enc);
    const QStringList semDocumentos = MeiosSemDocumentos(enc);
    TiraMeiosComDocumentos(enc);
    // Stays in force to the end of the function, so the rows written below are filed under the
    // noted operator; the one logged in comes back on return or on an exception.
    const TOperadorAnotado operador(liquidacao.Autoria().operador, liquidacao.Autoria().usuario);
    TDmPdvFisc& banco = *DmPdvFisc();
    const TBancoDaLiquidacao noBancoDaLiquidacao;
    DeixaOsAbertos(banco, enc);
    // Leaves before the transaction is opened, so a settlement already recorded costs only the
    // searches.
    if (enc.GetColDocuRec()->Vazia())
        return {};
    // If the write-off raises, Confirma() is not reached and the guard is destroyed with the
    // transaction unconfirmed.
    TGuardaTransacao transacao(banco);
    BaixaDocumentosLiquidacao(enc, cooRecibo);
    transacao.Confirma();
    QString relato = descricao
                     + QStringLiteral(", cujo recibo foi impresso, foi gravada agora com os valores anotados antes da "
                                      "impressão: %1. Não a faça de novo.")
                           .arg(pagamentos);
    if (!semDocumentos.isEmpty())
        relato += QStringLiteral("\rOs documentos de %1 dessa liquidação não puderam ser refeitos: lance-os na "
                                 "retaguarda.")
                      .arg(semDocumentos.join(QStringLiteral(", ")));
    return relato;
}
