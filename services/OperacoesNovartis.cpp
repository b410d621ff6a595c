// The benefit client's operations and the payment with the card.
#include "services/ClassNovartis.h"

#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "core/registros/classProduto.h"
#include "services/ItensNovartis.h"
#include "services/RetornoNovartis.h"

namespace {

// Removes the padding that Preenche adds on the right and keeps blanks on the left, which may
// belong to the value. A text of blanks only becomes empty.
QString SemBrancosDireita(const QString& texto)
{
    qsizetype fim = texto.size();
    while (fim > 0 && texto.at(fim - 1).isSpace())
        --fim;
    return texto.left(fim);
}

// "MMDDhhmmss": the time, and the date in the current year, or in the previous one when
// its month is still to come (a reply of December read in January).
bool LeDataHoraAutorizador(const TDadosMensagem& retorno, QString& data, QString& hora)
{
    QString texto;
    if (!LeCampoNovartis(retorno, QStringLiteral("015-000"), texto))
        return false;
    texto = texto.trimmed();
    // Both the length and every character are checked before slicing, so the fixed positions below
    // hold. isDigit alone would let digits of other scripts through.
    bool digitos = texto.size() == 10;
    for (const QChar c : texto)
        digitos = digitos && c.isDigit() && c.unicode() < 128;
    // Malformed text gives month 0 and so falls into the same refusal as a month out of range.
    // Only the month is checked; day and time are copied as received.
    const int mes = digitos ? texto.left(2).toInt() : 0;
    if (mes < 1 || mes > 12) {
        CampoInvalidoNovartis(QStringLiteral("015-000"));
        return false;
    }
    const QDate hoje = Relogio().Hoje();
    // Only months are compared, so a later day of the current month still gets the current year.
    const int ano = mes > hoje.month() ? hoje.year() - 1 : hoje.year();
    // "1224153045" gives the time "15:30:45" and a date starting "24/12/".
    hora = texto.mid(4, 2) + u':' + texto.mid(6, 2) + u':' + texto.mid(8, 2);
    data = texto.mid(2, 2) + u'/' + texto.left(2) + u'/' + QString::number(ano);
    return true;
}

} // namespace

// Opens the benefit transaction that ValidaProduto, EnviaVenda, ConfirmaVenda and DesfazVenda
// depend on. The members are filled only after an accepted reply, so a cancelled card dialog or a
// failed send leaves them as they were.
bool TCartaoNovartisTrnCentre::VerificaElegibilidade(const QString& cnpjFilial, const QString& pdv)
{
    // With a transaction still open this call only closes it and returns false, whether or not
    // that worked; no eligibility request goes out. Without validated products there is nothing to
    // undo at the network and a local clear is enough.
    if (transacaoAtiva_) {
        if (validados_.Vazia())
            LimpaTransacao();
        else if (!DesfazVenda())
            MostraMensagem(QStringLiteral("Erro ao tentar anular a transação !"), mtAlerta);
        return false;
    }
    const std::optional<TDadosCartaoNovartis> dados = SolicitaDadosCartao();
    if (!dados)
        return false;
    // The values are padded to fixed widths here, and TextoRequisicao keeps that padding in what
    // it writes.
    TDadosMensagem r = InicioMensagem("0100", "800000", QStringLiteral("111111"), Preenche(dados->Operadora, 20));
    AdicionaCamposRede(r, Preenche(pdv, 8));
    r.Adiciona(QStringLiteral("953-000"), Preenche(dados->Cartao, 200));
    r.Adiciona(QStringLiteral("004-000"), QStringLiteral("REA"));
    r.Adiciona(QStringLiteral("949-000"), Preenche(dados->DadosAdicionais, 999));
    const std::optional<TDadosMensagem> retorno = EnviaEmTentativas(r, Regra900::Sim);
    if (!retorno)
        return false;
    // Operator and card are taken back from the request, not from the dialog's answer, so they
    // match what the request holds once the attempts are over. The padding is removed again before
    // they are kept.
    AssumeOperadora(r.Valor(QStringLiteral("040-000")).trimmed());
    dadosCartao_ = SemBrancosDireita(r.Valor(QStringLiteral("953-000")));
    dadosAdicionais_ = SemBrancosDireita(r.Valor(QStringLiteral("949-000")));
    identificacao_ = QStringLiteral("111111");
    cnpjFilial_ = cnpjFilial;
    pdv_ = pdv;
    // A reply without 012-000 leaves the previous nsu_ in place.
    if (retorno->Tem(QStringLiteral("012-000")))
        nsu_ = retorno->Valor(QStringLiteral("012-000"));
    transacaoAtiva_ = true;
    return true;
}

// Asks the network about one product and, when approved, adds the reply's line to validados_,
// which FinalizaValidacao and VerificaElegibilidade consult later. Without an active transaction
// it returns true at once, so an ordinary sale goes on.
bool TCartaoNovartisTrnCentre::ValidaProduto(TProduto& item)
{
    if (!transacaoAtiva_)
        return true;
    const QString ean = item.GetRefFabricante().trimmed();
    // Without an EAN the product cannot be sent. The operator's yes returns true, but nothing
    // enters validados_.
    if (ean.isEmpty())
        return MostraMensagem(
                   QStringLiteral("O código EAN do produto não está cadastrado.\rA validação do produto pelo "
                                  "cartão novartis não será feita. Deseja continuar?"),
                   mtConfirmacao, mbSimNao)
               == mrSim;
    QString adicionais;
    // Products are asked for extra data only when the operator's descriptor has fields. An empty
    // answer ends the validation with false before anything is sent.
    if (!TCamposAdicionais(operadora_.DescritorProduto).Vazio()) {
        adicionais = SolicitaDadosComplementares(operadora_.DescritorProduto);
        if (adicionais.isEmpty())
            return false;
    }
    TDadosMensagem r = Cabecalho("0100", "800200");
    r.Adiciona(QStringLiteral("953-000"), dadosCartao_);
    // Each product goes out as a message of one item with 900-000 "1", meaning more follow;
    // FinalizaValidacao later sends the closing "0".
    r.Adiciona(QStringLiteral("900-000"), QStringLiteral("1"));
    r.Adiciona(QStringLiteral("901-000"), QStringLiteral("01"));
    AdicionaItemNovartis(r, 0, item, ItemNovartis::ComPrecos);
    r.Adiciona(QStringLiteral("914-000"), adicionais);
    std::optional<TDadosMensagem> retorno = EnviaMensagem(r);
    if (!retorno)
        return false;
    // The order inside the condition matters: VerificaAprovacao runs on the first reply before the
    // request is sent again, and the new reply then replaces the old one for the checks below.
    if (retorno->Valor(QStringLiteral("919-000")).trimmed() == QLatin1String("21")) {
        // the additional data asked for goes to the network with the item once more
        if (!VerificaAprovacao(item, r, *retorno, 0) || !(retorno = EnviaMensagem(r)))
            return false;
    }
    if (retorno->Valor(QStringLiteral("919-000")).trimmed() != QLatin1String("21")
        && !VerificaAprovacao(item, r, *retorno, 0))
        return false;
    // The request carried a single item, so its line is occurrence 000 of the reply.
    const std::optional<TDadosProdutoNovartis> linha = LeProdutoNovartis(*retorno, 0);
    if (!linha)
        return false;
    validados_.Adiciona(*linha);
    return true;
}

// Closes the series of messages ValidaProduto left open with 900-000 "1": this one has "0" and no
// items. When no product was validated there is no series to close and nothing is sent.
bool TCartaoNovartisTrnCentre::FinalizaValidacao()
{
    if (validados_.Vazia())
        return true;
    TDadosMensagem r = Cabecalho("0100", "800200");
    r.Adiciona(QStringLiteral("953-000"), dadosCartao_);
    r.Adiciona(QStringLiteral("900-000"), QStringLiteral("0"));
    r.Adiciona(QStringLiteral("901-000"), QStringLiteral("0"));
    return EnviaEmTentativas(r, Regra900::Nao).has_value();
}

bool TCartaoNovartisTrnCentre::LePreAutorizados(const TDadosMensagem& retorno)
{
    int quantidade = 0;
    if (!LeInteiroNovartis(retorno, QStringLiteral("901-000"), quantidade))
        return false;
    // All lines are read before the first is added, so an unreadable one leaves preAutorizados_
    // unchanged.
    const auto linhas = LeProdutosNovartis(retorno, quantidade);
    if (!linhas)
        return false;
    for (const TDadosProdutoNovartis& linha : *linhas)
        preAutorizados_.Adiciona(linha);
    return true;
}

// Opens a transaction from an existing pre-authorisation instead of an eligibility check. The
// products are collected by LePreAutorizados while the reply is being handled, so a reply it
// cannot read counts as a failure and the members below stay untouched.
bool TCartaoNovartisTrnCentre::ConsultaPreAutorizacao(const QString& numero, const QString& pdv)
{
    const std::optional<TDadosCartaoNovartis> dados = SolicitaDadosCartao();
    if (!dados)
        return false;
    // no identification is sent
    TDadosMensagem r = InicioMensagem("0100", "800500", QString(), dados->Operadora);
    r.Adiciona(QStringLiteral("012-000"), numero);
    AdicionaCamposRede(r, pdv);
    r.Adiciona(QStringLiteral("953-000"), dados->Cartao);
    // 900-000 is added twice on purpose, "1" here and "0" at the end. Adiciona keeps both in
    // order, whereas DefineValor would overwrite the first; Valor returns this "1".
    r.Adiciona(QStringLiteral("900-000"), QStringLiteral("1"));
    r.Adiciona(QStringLiteral("004-000"), QStringLiteral("REA"));
    r.Adiciona(QStringLiteral("914-000"), dados->DadosAdicionais);
    r.Adiciona(QStringLiteral("900-000"), QStringLiteral("0"));
    const std::optional<TDadosMensagem> retorno = EnviaEmTentativas(
        r, Regra900::Sim, [this](const TDadosMensagem& resposta, bool) { return LePreAutorizados(resposta); });
    if (!retorno)
        return false;
    transacaoAtiva_ = true;
    AssumeOperadora(r.Valor(QStringLiteral("040-000")).trimmed());
    dadosCartao_ = r.Valor(QStringLiteral("953-000"));
    dadosAdicionais_ = dados->DadosAdicionais;
    pdv_ = pdv;
    if (retorno->Tem(QStringLiteral("012-000")))
        nsu_ = retorno->Valor(QStringLiteral("012-000"));
    // Matches the request, which went out without an identification; a value left from an earlier
    // transaction must not survive.
    identificacao_.clear();
    return true;
}

// Sends the benefit items of the sale in groups of at most 12, stopping at the first group that
// fails. Groups accepted before that stay sent, as undoing belongs to DesfazVenda. With no active
// transaction or an empty queue it returns true without sending.
bool TCartaoNovartisTrnCentre::EnviaVenda(TColProdutos& fila)
{
    if (!transacaoAtiva_ || fila.NumeroItens() == 0)
        return true;
    QList<TProduto*> itens;
    for (int i = 0; i < fila.NumeroItens(); ++i) {
        // Cancelled products and those not sold under the benefit are left out, so positions in
        // itens differ from those in the queue.
        TProduto* item = fila.GetItem(i);
        if (item && item->GetVendidoNovartis() && !item->GetCancelado())
            itens << item;
    }
    // a sale without benefit items still goes out, with no items
    for (int primeiro = 0; primeiro == 0 || primeiro < itens.size(); primeiro += kItensPorMensagemNovartis) {
        if (!EnviaGrupoVenda(itens, primeiro))
            return false;
    }
    return true;
}

bool TCartaoNovartisTrnCentre::EnviaGrupoVenda(const QList<TProduto*>& itens, int primeiro)
{
    const QList<TProduto*> grupo = itens.mid(primeiro, kItensPorMensagemNovartis);
    TDadosMensagem r = Cabecalho("0200", "800300");
    r.Adiciona(QStringLiteral("953-000"), dadosCartao_);
    r.Adiciona(QStringLiteral("002-000"), QStringLiteral("1"));
    // More messages follow while items remain after this group: of 25 items, 12 + 12 is below 25
    // and gives "1", while 24 + 1 is not and gives "0".
    AdicionaGrupoNovartis(r, grupo, primeiro + grupo.size() < itens.size(), ItemNovartis::ComPrecos);
    // Checks the whole reply before changing anything: count, lines, receipt and then each item's
    // approval. vendidos_ and comprovante_ grow only at the end, so a refused reply leaves no
    // half-recorded group.
    const auto leitura = [this, &grupo, &r](const TDadosMensagem& retorno, bool reenvia) {
        int quantidade = 0;
        if (!LeInteiroNovartis(retorno, QStringLiteral("901-000"), quantidade))
            return false;
        // The count comes from the reply and is used below to index grupo, where at() needs a
        // valid position. Fewer items than sent are accepted; more are refused.
        if (quantidade < 0 || quantidade > grupo.size()) {
            EscreveLog(QStringLiteral("TrnCentre: venda recusada, o retorno traz %1 itens de %2 enviados")
                           .arg(quantidade)
                           .arg(grupo.size()));
            CampoInvalidoNovartis(QStringLiteral("901-000"));
            return false;
        }
        const auto linhas = LeProdutosNovartis(retorno, quantidade);
        // With reenvia set the receipt is not read and an empty one stands in, so nothing is added
        // to comprovante_.
        const auto comprovante = reenvia ? std::optional<QStringList>(QStringList()) : LeComprovanteNovartis(retorno);
        if (!linhas || !comprovante)
            return false;
        for (int n = 0; n < quantidade; ++n) {
            if (!VerificaAprovacao(*grupo.at(n), r, retorno, n))
                return false;
        }
        for (const TDadosProdutoNovartis& linha : *linhas)
            vendidos_.Adiciona(linha);
        comprovante_ << *comprovante;
        return true;
    };
    return EnviaEmTentativas(r, Regra900::Nao, leitura).has_value();
}

// Sends the confirmation once, through EnviaMensagem and not EnviaEmTentativas. True means that
// the reply's code was 40 or lower, or that no transaction was active.
bool TCartaoNovartisTrnCentre::ConfirmaVenda()
{
    if (!transacaoAtiva_)
        return true;
    const std::optional<TDadosMensagem> retorno = EnviaMensagem(Cabecalho("0202", "800300"));
    bool ok = false;
    // A missing reply, a blank code and a text that is no number all leave ok false and share the
    // refusal below.
    const int codigo = retorno ? retorno->Valor(QStringLiteral("009-000")).trimmed().toInt(&ok) : 0;
    // the coupon is printed: the operator has nothing left to decide, the log tells
    if (!ok || codigo > 40) {
        EscreveLog(QStringLiteral("TrnCentre: confirmação da venda não aceita (%1)")
                       .arg(retorno ? retorno->Valor(QStringLiteral("009-000")) : QStringLiteral("sem retorno")));
        return false;
    }
    return true;
}

// Asks the network to undo the sale, with only the header fields from Cabecalho. Returns true
// without sending when no transaction is active, so it may be called when unsure.
bool TCartaoNovartisTrnCentre::DesfazVenda()
{
    if (!transacaoAtiva_)
        return true;
    TDadosMensagem r = Cabecalho("0420", "800300");
    return EnviaEmTentativas(r, Regra900::Nao).has_value();
}

// Pays with the card independently of the benefit transaction: transacaoAtiva_ is neither needed
// nor set. The results end up in the private members and in the public payment fields, both
// written only after success.
bool TCartaoNovartisTrnCentre::PagamentoCartao(const QString& cupom, const QString& valorCentavos, const QString& pdv)
{
    const std::optional<TDadosCartaoNovartis> dados = SolicitaDadosCartao();
    if (!dados)
        return false;
    TDadosMensagem r = InicioMensagem("0200", "900300", QStringLiteral("222222"), dados->Operadora);
    AdicionaCamposRede(r, pdv);
    r.Adiciona(QStringLiteral("953-000"), dados->Cartao);
    r.Adiciona(QStringLiteral("004-000"), QStringLiteral("REA"));
    r.Adiciona(QStringLiteral("003-000"), valorCentavos);
    r.Adiciona(QStringLiteral("949-000"), Preenche(dados->DadosAdicionais, 999));
    r.Adiciona(QStringLiteral("002-000"), cupom);
    // Date and time are held in locals until the send has succeeded, so a failed payment does not
    // disturb data_ and hora_.
    QString data, hora;
    const auto leitura = [this, &data, &hora](const TDadosMensagem& retorno, bool reenvia) {
        if (reenvia)
            return true;
        // The receipt is kept only when date and time were also readable; otherwise a rejected
        // reply would add its text to comprovante_.
        const auto comprovante = LeComprovanteNovartis(retorno);
        if (!comprovante || !LeDataHoraAutorizador(retorno, data, hora))
            return false;
        comprovante_ << *comprovante;
        return true;
    };
    const std::optional<TDadosMensagem> retorno = EnviaEmTentativas(r, Regra900::Nao, leitura);
    if (!retorno)
        return false;
    data_ = data;
    hora_ = hora;
    AssumeOperadora(r.Valor(QStringLiteral("040-000")).trimmed());
    dadosCartao_ = r.Valor(QStringLiteral("953-000"));
    dadosAdicionais_ = SemBrancosDireita(r.Valor(QStringLiteral("949-000")));
    pdv_ = pdv;
    identificacao_.clear();
    // These are copied from the members, so they must come after AssumeOperadora and the
    // assignments above.
    OperadorPagamento = operadora_.Codigo;
    NumeroCartao = dadosCartao_;
    DataPagamento = data_;
    HoraPagamento = hora_;
    DocumentoPagamento = retorno->Valor(QStringLiteral("012-000"));
    return true;
}
