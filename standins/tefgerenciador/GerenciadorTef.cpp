/*
 * Plays the manager's side of a file exchange: Passo picks a whole INTPOS.001 from the request
 * folder, parses it into a field map, acknowledges it with INTPOS.STS and builds a scripted
 * answer, which Grava puts in the response folder. Answers that a scenario splits or holds back
 * stay in members until a later Passo or RespondeAtrasada writes them. An approval is remembered
 * in aguardando_ until a CNF or NCN is checked against it. Public methods take the mutex, and the
 * private ones rely on it being held. The text made by Registro is parsed back by LeRegistro with
 * the same field reader.
 */
#include "standins/tefgerenciador/GerenciadorTef.h"

#include "platform/AtomicWrite.h"
#include "platform/CodePage.h"

#include <QtCore/QFile>

namespace tefsim {

namespace {

const QString kIntpos = QStringLiteral("INTPOS.001");

// Blank lines mean nothing to the manager.
QStringList Linhas(const QString& texto)
{
    return QString(texto).remove(u'\r').split(u'\n', Qt::SkipEmptyParts);
}

bool Inteiro(const QString& texto)
{
    const QStringList linhas = Linhas(texto);
    // Only the last non-blank line counts, so a file still being written is not whole, while one
    // that lacks just the final line break is.
    return !linhas.isEmpty() && linhas.last().startsWith(QLatin1String("999-999 = "));
}

Requisicao Le(const QString& texto)
{
    Requisicao r;
    r.texto = texto;
    // A line is a 7-character code, 3 separator characters and the value: "001-000 = 0000000041"
    // gives key "001-000" and value "0000000041". Shorter lines are skipped, and a repeated code
    // keeps its last value.
    for (const QString& l : Linhas(texto))
        if (l.size() >= 10)
            r.campos.insert(l.left(7), l.mid(10));
    r.operacao = r.campos.value(QStringLiteral("000-000"));
    return r;
}

QString Seguinte(const QString& identificacao, qint64 mais)
{
    // Padded back to ten digits because ids are compared as text: "0000000041" plus 1 gives
    // "0000000042". Text that is not a number counts as 0.
    return QString::number(identificacao.trimmed().toLongLong() + mais).rightJustified(10, QLatin1Char('0'));
}

bool Aprovadora(Cenario c)
{
    // Scenarios that distort or withhold the answer still count as approvals, so the client owes a
    // CNF or NCN for them too.
    return c != Cenario::Recusa && c != Cenario::RecusaTexto;
}

// Changes its own copy of the list, so Responde can still queue the untouched lines as the right
// answer.
QStringList ComOutroId(QStringList linhas, const QString& id)
{
    for (QString& l : linhas)
        if (l.startsWith(QLatin1String("001-000")))
            l = QStringLiteral("001-000 = ") + id;
    return linhas;
}

} // namespace

std::optional<Cenario> CenarioPorNome(const QString& nome)
{
    static const QMap<QString, Cenario> nomes{
        {QStringLiteral("aprova"), Cenario::Aprova},
        {QStringLiteral("recusa"), Cenario::Recusa},
        {QStringLiteral("recusa-texto"), Cenario::RecusaTexto},
        {QStringLiteral("sem-resposta"), Cenario::SemResposta},
        {QStringLiteral("outra-identificacao"), Cenario::OutraIdentificacao},
        {QStringLiteral("outros-zeros"), Cenario::OutrosZeros},
        {QStringLiteral("sem-identificacao"), Cenario::SemIdentificacao},
        {QStringLiteral("sem-comprovante"), Cenario::SemComprovante},
        {QStringLiteral("linha-sem-igual"), Cenario::LinhaSemIgual},
        {QStringLiteral("campo-nao-numerico"), Cenario::CampoNaoNumerico},
        {QStringLiteral("contagem-alem"), Cenario::ContagemAlem},
        {QStringLiteral("cortada"), Cenario::Cortada},
    };
    // The match is case-sensitive once outer blanks are cut; an unknown name gives nullopt, which
    // AplicaCenarios reports as an unreadable line.
    const auto i = nomes.constFind(nome.trimmed());
    return i == nomes.constEnd() ? std::nullopt : std::optional<Cenario>(*i);
}

GerenciadorTef::GerenciadorTef(QString pastaRequisicao, QString pastaResposta)
    : requisicao_(std::move(pastaRequisicao)), resposta_(std::move(pastaResposta))
{
}

void GerenciadorTef::Programa(Cenario cenario)
{
    const std::lock_guard trava(mutex_);
    cenarios_.push_back(cenario);
}

void GerenciadorTef::AtrasaTomada(int passos)
{
    const std::lock_guard trava(mutex_);
    atraso_ = passos;
}

void GerenciadorTef::DefineParado(bool parado)
{
    const std::lock_guard trava(mutex_);
    parado_ = parado;
}

void GerenciadorTef::DefineMensagem(const QString& mensagem)
{
    const std::lock_guard trava(mutex_);
    mensagem_ = mensagem;
}

void GerenciadorTef::RespondeAtrasada()
{
    const std::lock_guard trava(mutex_);
    if (!atrasada_.isEmpty())
        Grava(kIntpos, atrasada_);
    // Cleared so that a second call writes nothing.
    atrasada_.clear();
}

void GerenciadorTef::Passo()
{
    // The lock covers the whole step, so a test thread reading the record never sees a request
    // half handled. The mutex is not recursive: nothing called from here may lock it again.
    const std::lock_guard trava(mutex_);
    if (parado_)
        return;
    // The count runs down once per step: Responde sets 2, so the next step leaves 1 and the one
    // after reaches 0 and writes the full answer under the same name.
    if (!cortada_.isEmpty() && --passosCortada_ <= 0) {
        Grava(kIntpos, cortada_);
        cortada_.clear();
    } else if (!respostasSeguintes_.empty() && !QFile::exists(resposta_ + u'/' + kIntpos)) {
        // Waits until the client has removed the previous INTPOS.001, which would otherwise be
        // replaced before it was read. One queued answer goes out per step.
        Grava(kIntpos, respostasSeguintes_.front());
        respostasSeguintes_.pop_front();
    }
    // Comes last, so an answer that this request queues or cuts is completed in a later step at
    // the earliest.
    TomaRequisicao();
}

bool GerenciadorTef::TomaRequisicao()
{
    const QString caminho = requisicao_ + u'/' + kIntpos;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QString texto = plataforma::DeCp1252(f.readAll());
    f.close();
    if (!Inteiro(texto)) {
        // The same incomplete text is flagged once, not at every step that finds it; a text that
        // has changed and still lacks its 999-999 line is flagged again.
        if (texto != ultimaIncompleta_)
            Falha(QStringLiteral("requisição incompleta em REQ"));
        ultimaIncompleta_ = texto;
        return false;
    }
    // Counts only steps that find a whole request: with atraso_ at 2, two steps leave the file in
    // place and the third takes it.
    if (atraso_ > 0) {
        --atraso_;
        return false;
    }
    // Removed before INTPOS.STS is written, so a client that sees the acknowledgement finds its
    // request gone, and the next step does not take it again.
    QFile::remove(caminho);
    const Requisicao r = Le(texto);
    requisicoes_.push_back(r);
    Grava(QStringLiteral("INTPOS.STS"), {});
    // CNF and NCN are only checked, and ATV gets no more than INTPOS.STS. Any other operation,
    // known or not, is answered and uses up a scenario.
    if (r.operacao == QLatin1String("CNF") || r.operacao == QLatin1String("NCN"))
        ConfereConfirmacao(r);
    else if (r.operacao != QLatin1String("ATV"))
        Responde(r);
    return true;
}

void GerenciadorTef::ConfereConfirmacao(const Requisicao& r)
{
    if (!aguardando_) {
        Falha(r.operacao + QStringLiteral(" sem transação aprovada"));
        return;
    }
    // The approval of request 0000000041 must be confirmed or undone with 0000000042.
    const QString esperada = Seguinte(aguardando_->identificacao, 1);
    if (r.campos.value(QStringLiteral("001-000")) != esperada)
        Falha(r.operacao + QStringLiteral(" com 001 ") + r.campos.value(QStringLiteral("001-000"))
              + QStringLiteral(" em vez de ") + esperada);
    for (auto i = aguardando_->copiados.cbegin(); i != aguardando_->copiados.cend(); ++i) {
        // An NCN may leave out or change 002-000; the other copied fields must still match.
        if (r.operacao == QLatin1String("NCN") && i.key() == QLatin1String("002-000"))
            continue;
        if (r.campos.value(i.key()) != i.value())
            Falha(r.operacao + QStringLiteral(" sem o campo ") + i.key());
    }
    // Cleared even when a check failed, so one wrong confirmation does not make the next
    // transaction look like an overlap.
    aguardando_.reset();
}

void GerenciadorTef::Responde(const Requisicao& r)
{
    // Only records the fault: the request is still answered, and a new approval replaces the
    // pending one. CNC raises no fault here.
    if (aguardando_ && r.operacao != QLatin1String("CNC"))
        Falha(r.operacao + QStringLiteral(" enquanto outra transação aguarda CNF ou NCN"));
    const Cenario c = cenarios_.empty() ? Cenario::Aprova : cenarios_.front();
    if (!cenarios_.empty())
        cenarios_.pop_front();
    // The full answer is built first; the cases below only alter how and when its lines reach the
    // client.
    const QStringList linhas = Resposta(r, c);
    const QString id = r.campos.value(QStringLiteral("001-000"));
    switch (c) {
    case Cenario::SemResposta:
        atrasada_ = linhas;
        break;
    case Cenario::OutraIdentificacao:
        // For request 0000000041 the first file carries 0000000048; Passo sends the right answer
        // after the client removes it.
        Grava(kIntpos, ComOutroId(linhas, Seguinte(id, 7)));
        respostasSeguintes_.push_back(linhas);
        break;
    case Cenario::SemIdentificacao: {
        QStringList semId = linhas;
        semId.removeIf([](const QString& l) { return l.startsWith(QLatin1String("001")); });
        Grava(kIntpos, semId);
        respostasSeguintes_.push_back(linhas);
        break;
    }
    case Cenario::Cortada:
        // If the request had 002-000 and 003-000, the answer has 18 lines, so the cut file stops
        // after 9, at 022-000, with no final line break.
        Grava(kIntpos, linhas.mid(0, linhas.size() / 2), false);
        cortada_ = linhas;
        passosCortada_ = 2;
        break;
    default:
        Grava(kIntpos, linhas);
    }
    if (!Aprovadora(c))
        return;
    Aprovada a{id, {}};
    // Taken from the full answer, not from the altered file a scenario may send first. 002-000 is
    // among the lines only if the request carried it.
    for (const QString& l : linhas)
        for (const char* campo : {"002-000", "010-000", "012-000", "027-000"})
            if (l.startsWith(QLatin1String(campo)))
                a.copiados.insert(QLatin1String(campo), l.mid(10));
    aguardando_ = a;
}

QStringList GerenciadorTef::Resposta(const Requisicao& r, Cenario c) const
{
    const QString id = r.campos.value(QStringLiteral("001-000"));
    // OutrosZeros passes the id through a number, so 0000000041 comes back as 41.
    QStringList l{QStringLiteral("000-000 = ") + r.operacao,
                  QStringLiteral("001-000 = ") + (c == Cenario::OutrosZeros ? QString::number(id.toLongLong()) : id)};
    if (r.campos.contains(QStringLiteral("002-000")))
        l << QStringLiteral("002-000 = ") + r.campos.value(QStringLiteral("002-000"));
    if (c == Cenario::CampoNaoNumerico)
        l << QStringLiteral("003-000 = 12x") << QStringLiteral("0A9-000 = X");
    else if (r.campos.contains(QStringLiteral("003-000")))
        l << QStringLiteral("003-000 = ") + r.campos.value(QStringLiteral("003-000"));
    l << QStringLiteral("009-000 = ")
             + (c == Cenario::Recusa        ? QStringLiteral("5")
                : c == Cenario::RecusaTexto ? QStringLiteral("A")
                                            : QStringLiteral("0"))
      << QStringLiteral("010-000 = REDECARD") << QStringLiteral("011-000 = 10") << QStringLiteral("012-000 = 000123456")
      << QStringLiteral("022-000 = 10032026") << QStringLiteral("023-000 = 102030")
      << QStringLiteral("027-000 = 12345678901234567890");
    if (c == Cenario::LinhaSemIgual)
        l << QStringLiteral("LINHA SEM SEPARADOR");
    if (!Aprovadora(c) || c == Cenario::SemComprovante) {
        l << QStringLiteral("028-000 = 0");
    } else {
        // ContagemAlem announces 9 receipt lines but writes 2; the other approvals with a receipt
        // announce 4 and write 4.
        l << (c == Cenario::ContagemAlem ? QStringLiteral("028-000 = 9") : QStringLiteral("028-000 = 4"))
          << QStringLiteral("029-001 = \"COMPROVANTE TEF\"") << QStringLiteral("029-002 = \"CARTÃO DE CRÉDITO\"");
        if (c != Cenario::ContagemAlem)
            l << QStringLiteral("029-003 = VALOR APROVADO R$ 12,34") << QStringLiteral("029-004 = \"  AUT 123456  \"");
    }
    l << QStringLiteral("030-000 = ") + (Aprovadora(c) ? mensagem_ : QStringLiteral("TRANSACAO NEGADA"))
      << QStringLiteral("999-999 = 0");
    return l;
}

void GerenciadorTef::Grava(const QString& nome, const QStringList& linhas, bool inteiro)
{
    QString texto = linhas.join(QStringLiteral("\r\n"));
    // An empty list gives an empty file, which is how INTPOS.STS is made. A cut answer gets no
    // closing line break.
    if (inteiro && !linhas.isEmpty())
        texto += QStringLiteral("\r\n");
    plataforma::GravaArquivoAtomico(resposta_ + u'/' + nome, plataforma::ParaCp1252(texto));
}

void GerenciadorTef::Falha(const QString& texto)
{
    falhas_ << texto;
}

std::vector<Requisicao> GerenciadorTef::Requisicoes() const
{
    const std::lock_guard trava(mutex_);
    return requisicoes_;
}

QStringList GerenciadorTef::Operacoes() const
{
    const std::lock_guard trava(mutex_);
    QStringList ops;
    for (const Requisicao& r : requisicoes_)
        ops << r.operacao;
    return ops;
}

QStringList GerenciadorTef::Falhas() const
{
    const std::lock_guard trava(mutex_);
    return falhas_;
}

QString GerenciadorTef::Registro() const
{
    const std::lock_guard trava(mutex_);
    QString texto;
    for (const Requisicao& r : requisicoes_) {
        texto += QStringLiteral("REQ\n");
        // Carriage returns and blank lines are dropped here, so the text LeRegistro restores can
        // differ from the one received while its fields stay the same.
        for (const QString& l : Linhas(r.texto))
            texto += l + u'\n';
        texto += QStringLiteral("FIM\n");
    }
    for (const QString& f : falhas_)
        texto += QStringLiteral("FALHA ") + f + u'\n';
    return texto;
}

std::vector<Requisicao> LeRegistro(const QString& registro, QStringList* falhas)
{
    std::vector<Requisicao> requisicoes;
    QStringList atual;
    bool dentro = false;
    // Lines between REQ and FIM are joined again with CRLF and parsed by Le. A block that never
    // reaches FIM is left out.
    for (const QString& l : registro.split(QLatin1Char('\n'))) {
        if (l == QLatin1String("REQ")) {
            dentro = true;
            atual.clear();
        } else if (l == QLatin1String("FIM") && dentro) {
            requisicoes.push_back(Le(atual.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
            dentro = false;
        } else if (dentro) {
            atual << l;
        } else if (l.startsWith(QLatin1String("FALHA ")) && falhas) {
            *falhas << l.mid(6);
        }
    }
    return requisicoes;
}

QStringList AplicaCenarios(GerenciadorTef& g, const QStringList& linhas)
{
    QStringList ilegiveis;
    // Lines take effect as they are read, so the readable ones are applied even when others end up
    // in the returned list.
    for (const QString& linha : linhas) {
        const QString l = linha.trimmed();
        if (l.isEmpty() || l.startsWith(u'#'))
            continue;
        bool ok = false;
        if (l == QLatin1String("parado")) {
            g.DefineParado(true);
        } else if (l.startsWith(QLatin1String("atraso "))) {
            const int passos = l.mid(7).toInt(&ok);
            if (ok)
                g.AtrasaTomada(passos);
            else
                ilegiveis << l;
        } else if (l.startsWith(QLatin1String("mensagem "))) {
            // The trim above turns "mensagem " with no text into "mensagem", which matches nothing
            // here and is reported as unreadable.
            g.DefineMensagem(l.mid(9));
        } else if (const std::optional<Cenario> c = CenarioPorNome(l)) {
            g.Programa(*c);
        } else {
            ilegiveis << l;
        }
    }
    return ilegiveis;
}

} // namespace tefsim
