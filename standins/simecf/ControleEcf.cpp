/*
 * Runs one command line that inspects or changes the simulated printer from outside the program
 * using it. ExecutaControle settles the state file, then either prints a copy of the state through
 * Mostra or looks the command word up in the table of Alteracoes and runs its handler under the
 * state lock. Handlers get the whole argument list, with the command word at index 0, and report
 * bad input by raising ErroUso. The exit code tells the outcomes apart: 0 done, 1 wrong usage, 2
 * state file trouble. Clearing the faults has a second step outside the lock, which frees a
 * command that is waiting.
 */
#include "standins/simecf/ControleEcf.h"

#include "standins/simecf/ArquivoEstado.h"
#include "standins/simecf/ImpressoraSimulada.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <functional>
#include <map>

namespace simecf {
namespace {

const char* const kUso = R"(Uso: ecfsim [--estado ARQUIVO] COMANDO
  mostra
  papel ok|pouco|fim            papel linhas N      (o papel acaba depois de N linhas)
  gaveta aberta|fechada         energia liga|desliga
  ocupado N                     memoria N           (capacidade da memória fiscal)
  relogio sistema|AAAA-MM-DDTHH:MM:SS               relogio deslocamento SEGUNDOS
  serie TEXTO                   arquivo-retorno sim|nao
  ecf N                         (o número do ECF na loja: 1 a 999)
  status ACK ST1 ST2            (0 0 0 encerra o status forçado)
  colunas N                     (caracteres da linha impressa)
  aliquotas 1800T,1200T,0500S   formas Dinheiro,Cheque    naofiscais Recebimento,...
  falha COMANDO EFEITO [PULAR [VEZES [CODIGO]]]     falhas limpa
  balanca peso GRAMAS | estado I|N|S|ok | status N | nome TEXTO   (a balança do checkout)
  bancos 001,341,...            (os bancos da impressora de cheques)
    EFEITO: semResposta, respostaPerdida, recusa, desliga, naoNumerico, segura, seguraDepois;
    segura e seguraDepois retêm o comando (no máximo 2 minutos) até "falhas limpa", que o libera;
    COMANDO: nome da função ou *
O arquivo de estado vem de --estado, da variável SIMECF_ESTADO ou de simecf.json na pasta base.
)";

// Kept apart from ErroEstado so that ExecutaControle can answer 1 for a mistyped command and 2 for
// an unusable state. The text travels as UTF-8 in what() and is decoded the same way when printed.
class ErroUso : public std::runtime_error {
public:
    explicit ErroUso(const QString& texto) : std::runtime_error(texto.toStdString()) {}
};

// Checks the index before reading, because at() must not be called past the end. Once it has
// returned, a caller may use a.at(i) directly, as Numero and Papel do in their messages.
QString Opcao(const QStringList& a, qsizetype i, const QString& oque)
{
    if (i >= a.size())
        throw ErroUso(QStringLiteral("Falta informar %1.").arg(oque));
    return a.at(i);
}

// The whole argument must be a decimal integer, so "12x" is refused. A sign is accepted, which
// lets "relogio deslocamento -3600" set the clock back an hour.
int Numero(const QStringList& a, qsizetype i, const QString& oque)
{
    bool ok = false;
    const int n = Opcao(a, i, oque).toInt(&ok);
    if (!ok)
        throw ErroUso(QStringLiteral("Valor inválido para %1: %2").arg(oque, a.at(i)));
    return n;
}

// Reads index 1, the word after the command, and compares it exactly: "Aberta" is not "aberta".
// The result is true for the first of the two words, so the order of the parameters decides the
// meaning.
bool SimNao(const QStringList& a, const QString& sim, const QString& nao, const QString& oque)
{
    const QString v = Opcao(a, 1, oque);
    if (v != sim && v != nao)
        throw ErroUso(QStringLiteral("Valor inválido para %1: %2 (use %3 ou %4)").arg(oque, v, sim, nao));
    return v == sim;
}

// Builds the complete new table before the caller assigns it, so one bad entry leaves the
// programmed rates alone. "1800T, 0500S" gives {"1800", false} and {"0500", true}: the blank is
// trimmed and the flag tells S from T.
QList<Aliquota> Aliquotas(const QString& lista)
{
    static const QRegularExpression formato(QStringLiteral("^(\\d{4})([TS])$"));
    QList<Aliquota> r;
    for (const QString& item : lista.split(u',', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = formato.match(item.trimmed());
        if (!m.hasMatch())
            throw ErroUso(QStringLiteral("Alíquota inválida: %1 (use 4 dígitos e T ou S, como 1800T)").arg(item));
        r.append({m.captured(1), m.captured(2) == QLatin1String("S")});
    }
    // Needed even though the argument exists: a lone comma yields no entries once the empty parts
    // are skipped.
    if (r.isEmpty() || r.size() > kNumAliquotas)
        throw ErroUso(QStringLiteral("Informe de 1 a 16 alíquotas."));
    return r;
}

void Papel(Estado& e, const QStringList& a)
{
    // The countdown form sets the number of lines and leaves the present paper condition as it is.
    if (Opcao(a, 1, QStringLiteral("o estado do papel")) == QLatin1String("linhas")) {
        e.linhasAteFimPapel = Numero(a, 2, QStringLiteral("as linhas até o fim do papel"));
        return;
    }
    static const QStringList estados{QStringLiteral("ok"), QStringLiteral("pouco"), QStringLiteral("fim")};
    if (!estados.contains(a.at(1)))
        throw ErroUso(QStringLiteral("Valor inválido para o papel: %1 (use ok, pouco, fim ou linhas N)").arg(a.at(1)));
    e.papel = a.at(1);
    // With "ok" or "pouco" a countdown left by an earlier "papel linhas N" is put back to -1;
    // "fim" leaves the count alone.
    if (e.papel != QLatin1String("fim"))
        e.linhasAteFimPapel = -1;
}

// The offset and the fixed time are separate fields: "sistema" drops the fixed time but keeps an
// offset set before, and "deslocamento" keeps a fixed time. The two keywords are tested before the
// argument is parsed as a date.
void Relogio(Estado& e, const QStringList& a)
{
    const QString v = Opcao(a, 1, QStringLiteral("o relógio"));
    if (v == QLatin1String("deslocamento"))
        e.relogio.deslocamentoSegundos = Numero(a, 2, QStringLiteral("o deslocamento em segundos"));
    else if (v == QLatin1String("sistema"))
        e.relogio.fixo = QDateTime();
    else if (const QDateTime d = QDateTime::fromString(v, Qt::ISODate); d.isValid())
        e.relogio.fixo = d;
    else
        throw ErroUso(QStringLiteral("Data e hora inválida: %1 (use AAAA-MM-DDTHH:MM:SS ou sistema)").arg(v));
}

// Fills a local rule and appends it last, so a bad argument adds no half-made fault. The command
// name is stored as typed, without checking that such a function exists. "falha * recusa 2 1 5"
// stores pular 2, vezes 1 and codigo 5.
void NovaFalha(Estado& e, const QStringList& a)
{
    static const QStringList efeitos{QStringLiteral("semResposta"), QStringLiteral("respostaPerdida"),
                                     QStringLiteral("recusa"),      QStringLiteral("desliga"),
                                     QStringLiteral("naoNumerico"), QStringLiteral("segura"),
                                     QStringLiteral("seguraDepois")};
    Falha f;
    f.comando = Opcao(a, 1, QStringLiteral("o comando da falha"));
    f.efeito = Opcao(a, 2, QStringLiteral("o efeito da falha"));
    // The effect must be checked here because the call layer compares it as text: an unknown word
    // would match none of its tests, and the command would simply run.
    if (!efeitos.contains(f.efeito))
        throw ErroUso(QStringLiteral("Efeito inválido: %1 (use %2)").arg(f.efeito, efeitos.join(QStringLiteral(", "))));
    // The optional values are positional, so giving a code requires giving the two before it;
    // those left out keep the defaults of Falha.
    if (a.size() > 3)
        f.pular = Numero(a, 3, QStringLiteral("as chamadas a pular"));
    if (a.size() > 4)
        f.vezes = Numero(a, 4, QStringLiteral("as vezes"));
    if (a.size() > 5)
        f.codigo = Numero(a, 5, QStringLiteral("o código de retorno"));
    e.falhas.append(f);
}

void Balanca(Estado& e, const QStringList& a)
{
    const QString oque = Opcao(a, 1, QStringLiteral("o que muda na balança"));
    BalancaSimulada& b = e.balanca;
    if (oque == QLatin1String("peso")) {
        b.gramas = Numero(a, 2, QStringLiteral("o peso em gramas"));
        // A new weight also ends a forced condition, which would otherwise still be shown by
        // Mostra in place of the grams.
        b.estado.clear();
    } else if (oque == QLatin1String("estado")) {
        static const QStringList estados{QStringLiteral("I"), QStringLiteral("N"), QStringLiteral("S"),
                                         QStringLiteral("ok")};
        const QString v = Opcao(a, 2, QStringLiteral("o estado da balança"));
        if (!estados.contains(v))
            throw ErroUso(QStringLiteral("Valor inválido para o estado da balança: %1 (use I, N, S ou ok)").arg(v));
        // "ok" is a word of the command line alone: it is stored as an empty condition, which
        // Mostra reads as a scale that has a weight to show.
        b.estado = v == QLatin1String("ok") ? QString() : v;
    } else if (oque == QLatin1String("status")) {
        b.status = Numero(a, 2, QStringLiteral("o status da balança"));
    } else if (oque == QLatin1String("nome")) {
        b.nome = Opcao(a, 2, QStringLiteral("o nome da balança"));
    } else {
        throw ErroUso(QStringLiteral("Use: balanca peso GRAMAS, estado I|N|S|ok, status N ou nome TEXTO"));
    }
}

// Replaces the whole list, after every entry has passed as three digits. Unlike the rates, an
// empty result is accepted, so "bancos ," removes them all.
void Bancos(Estado& e, const QStringList& a)
{
    static const QRegularExpression banco(QStringLiteral("^\\d{3}$"));
    QStringList bancos;
    for (const QString& b : Opcao(a, 1, QStringLiteral("os bancos")).split(u',', Qt::SkipEmptyParts)) {
        if (!banco.match(b.trimmed()).hasMatch())
            throw ErroUso(QStringLiteral("Banco inválido: %1 (use 3 dígitos, como 341)").arg(b));
        bancos.append(b.trimmed());
    }
    e.impressoraCheque.bancos = bancos;
}

using Alteracao = std::function<void(Estado&, const QStringList&)>;

// Built on the first call and kept for the life of the process, so the iterator that
// ExecutaControle holds stays valid while the change runs. A new command needs an entry here and a
// line in kUso; "mostra" is absent because it changes nothing.
const std::map<QString, Alteracao>& Alteracoes()
{
    static const std::map<QString, Alteracao> tabela{
        {QStringLiteral("papel"), Papel},
        {QStringLiteral("relogio"), Relogio},
        {QStringLiteral("falha"), NovaFalha},
        {QStringLiteral("balanca"), Balanca},
        {QStringLiteral("bancos"), Bancos},
        {QStringLiteral("gaveta"),
         [](Estado& e, const QStringList& a) {
             e.gavetaAberta =
                 SimNao(a, QStringLiteral("aberta"), QStringLiteral("fechada"), QStringLiteral("a gaveta"));
         }},
        {QStringLiteral("energia"),
         [](Estado& e, const QStringList& a) {
             // Negated because the field records power off: "liga" makes SimNao true and desligada
             // false.
             e.desligada = !SimNao(a, QStringLiteral("liga"), QStringLiteral("desliga"), QStringLiteral("a energia"));
         }},
        {QStringLiteral("arquivo-retorno"),
         [](Estado& e, const QStringList& a) {
             e.modoArquivoRetorno =
                 SimNao(a, QStringLiteral("sim"), QStringLiteral("nao"), QStringLiteral("o arquivo de retorno"));
         }},
        {QStringLiteral("ocupado"),
         [](Estado& e, const QStringList& a) { e.ocupado = Numero(a, 1, QStringLiteral("as chamadas ocupadas")); }},
        {QStringLiteral("memoria"),
         [](Estado& e, const QStringList& a) {
             e.capacidadeMemoria = Numero(a, 1, QStringLiteral("a capacidade da memória"));
         }},
        {QStringLiteral("serie"),
         [](Estado& e, const QStringList& a) {
             e.identidade.serie = Opcao(a, 1, QStringLiteral("o número de série"));
         }},
        {QStringLiteral("ecf"),
         [](Estado& e, const QStringList& a) {
             const int numero = Numero(a, 1, QStringLiteral("o número do ECF"));
             // The range keeps the number within the three characters it is stored in. Cat52
             // writes it in a field of that width, where 1000 would be cut to "100".
             if (numero < 1 || numero > 999)
                 throw ErroUso(QStringLiteral("Valor inválido para o número do ECF: %1 (use 1 a 999)").arg(a.at(1)));
             // Padded with zeros, so 7 is stored as "007".
             e.identidade.numeroEcf = QString::number(numero).rightJustified(3, u'0');
         }},
        {QStringLiteral("colunas"),
         [](Estado& e, const QStringList& a) {
             e.identidade.colunas = Numero(a, 1, QStringLiteral("as colunas da linha"));
         }},
        {QStringLiteral("status"),
         [](Estado& e, const QStringList& a) {
             // The three values are read from left to right before the assignment, so a missing
             // one is named in the message and the old status stays.
             e.forcaStatus = {Numero(a, 1, QStringLiteral("o ACK")), Numero(a, 2, QStringLiteral("o ST1")),
                              Numero(a, 3, QStringLiteral("o ST2"))};
         }},
        {QStringLiteral("aliquotas"),
         [](Estado& e, const QStringList& a) { e.aliquotas = Aliquotas(Opcao(a, 1, QStringLiteral("as alíquotas"))); }},
        {QStringLiteral("formas"),
         [](Estado& e, const QStringList& a) {
             ProgramaFormas(e, Opcao(a, 1, QStringLiteral("as formas de pagamento")).split(u',', Qt::SkipEmptyParts));
         }},
        {QStringLiteral("naofiscais"),
         [](Estado& e, const QStringList& a) {
             // Empty parts are kept here, unlike in the other lists, because the position
             // identifies the totalizer: "A,,B" leaves the second unnamed and puts B third.
             QStringList nomes = Opcao(a, 1, QStringLiteral("os totalizadores não fiscais")).split(u',');
             if (nomes.size() > kNumNaoFiscais)
                 throw ErroUso(QStringLiteral("Informe no máximo 9 totalizadores não fiscais."));
             // Fills up with unnamed entries so the stored list has kNumNaoFiscais positions
             // however few names were given.
             while (nomes.size() < kNumNaoFiscais)
                 nomes.append(QString());
             e.naoFiscais = nomes;
         }},
        {QStringLiteral("falhas"),
         [](Estado& e, const QStringList& a) {
             // Demands the word "limpa", so that "falhas" typed alone does not wipe the rules.
             if (Opcao(a, 1, QStringLiteral("limpa")) != QLatin1String("limpa"))
                 throw ErroUso(QStringLiteral("Use: falhas limpa"));
             e.falhas.clear();
         }},
    };
    return tabela;
}

// The command a hold keeps waiting, as the printer's side names it; empty when none waits.
QString ComandoRetido(const QString& caminho)
{
    // The call layer writes this file when a hold begins and removes it when the wait ends. One
    // that cannot be opened counts as no hold.
    QFile segura(caminho + QStringLiteral(".segura"));
    return segura.open(QIODevice::ReadOnly) ? QString::fromUtf8(segura.readAll()) : QString();
}

// Clearing the faults also ends a hold already waiting: left alone, the held command would
// keep the program that called it frozen until the hold's own bound.
void LiberaRetido(const QString& caminho)
{
    // With nobody waiting, the release file must not be created: it would stay on disk and let the
    // next held command through at once.
    if (ComandoRetido(caminho).isEmpty())
        return;
    // The waiting side tests for the existence of this file and deletes it, so opening it for
    // writing is enough and nothing is written.
    QFile libera(caminho + QStringLiteral(".libera"));
    if (!libera.open(QIODevice::WriteOnly))
        throw ErroEstado(
            (QStringLiteral("não foi possível liberar o comando retido: ") + libera.errorString()).toStdString());
}

// Works on a copy of the state and changes nothing. The one thing it reads from outside that copy
// is the hold marker beside the state file, which is why it also needs the path.
void Mostra(const Estado& e, const QString& caminho, QTextStream& s)
{
    s << "Estado: " << caminho << "\n"
      << "Série: " << e.identidade.serie << "  ECF: " << e.identidade.numeroEcf << "  CRO: " << e.identidade.cro << "\n"
      << "Relógio: " << AgoraEcf(e.relogio).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
      << (e.relogio.fixo.isValid() ? " (fixo)" : " (sistema)")
      << "  horário de verão: " << (e.relogio.horarioVerao ? "sim" : "não") << "\n"
      << "Movimento: "
      << (e.movimento.isValid() ? e.movimento.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("sem movimento"))
      << "\n"
      << "COO " << e.coo << "  CCF " << e.ccf << "  GNF " << e.gnf << "  GRG " << e.grg << "  CDC " << e.cdc << "  CRZ "
      << e.crz << "\n"
      << "Grande total: " << FormataValor(e.grandeTotal) << "\n";
    // An open coupon is described with its items and total; otherwise the line falls back to the
    // kind of document left open, if there is one.
    if (e.cupom)
        s << "Aberto: " << e.cupom->tipo << " COO " << e.cupom->coo << " fase " << e.cupom->fase << ", "
          << e.cupom->itens.size() << " itens, total " << FormataValor(e.cupom->Total()) << "\n";
    else
        s << "Aberto: " << (e.docAberto.isEmpty() ? QStringLiteral("nenhum documento") : e.docAberto) << "\n";
    s << "Papel: " << e.papel << "  gaveta: " << (e.gavetaAberta ? "aberta" : "fechada")
      << "  energia: " << (e.desligada ? "desligada" : "ligada") << "  falhas: " << e.falhas.size() << "\n";
    if (const QString retido = ComandoRetido(caminho); !retido.isEmpty())
        s << "Retido: " << retido << " (\"falhas limpa\" o libera)\n";
    s << "Balança: "
      << (e.balanca.estado.isEmpty() ? QString::number(e.balanca.gramas) + QStringLiteral(" g")
                                     : QStringLiteral("estado ") + e.balanca.estado)
      << "  status " << e.balanca.status << "  nome " << e.balanca.nome << "\n"
      << "Cheques: " << e.cheques.size() << "  bancos " << e.impressoraCheque.bancos.join(u',') << "\n"
      << "Leitor: " << (e.scanner.porta ? QStringLiteral("porta %1").arg(e.scanner.porta) : QStringLiteral("fechado"))
      << (e.scanner.habilitado ? " habilitado" : "") << "\n"
      << "Fim do papel:\n";
    // Shows the last ten lines of the roll: with 25 lines it starts at index 15, and with 4 the
    // difference is -6, which max raises to 0.
    for (const QString& l : e.Papel().mid(std::max<qsizetype>(0, e.Papel().size() - 10)))
        s << "  " << l << "\n";
}

} // namespace

int ExecutaControle(QStringList a, QTextStream& saida, QTextStream& erro)
{
    QString caminho = CaminhoEstado();
    // Recognized in first place only. Its two entries are removed so that the command word is at
    // index 0 again; "--estado" with nothing after it leaves both path and command empty and ends
    // in the usage text.
    if (a.value(0) == QLatin1String("--estado")) {
        caminho = a.value(1);
        a = a.mid(2);
    }
    const QString comando = a.value(0);
    try {
        if (comando == QLatin1String("mostra")) {
            Mostra(LeEstado(caminho), caminho, saida);
            return 0;
        }
        const auto alteracao = Alteracoes().find(comando);
        // An unknown word gets its own message before the usage text, while a missing command gets
        // the usage text alone.
        if (caminho.isEmpty() || alteracao == Alteracoes().end())
            throw ErroUso(
                (comando.isEmpty() ? QString() : QStringLiteral("Comando desconhecido: \"%1\".\n").arg(comando))
                + QString::fromUtf8(kUso));
        AlteraEstado([&](Estado& e) { alteracao->second(e, a); }, caminho);
        // Runs after the change is stored, so the freed program finds the old rules gone at its
        // next call. The held command waits without the state lock, which is what lets
        // AlteraEstado finish first.
        if (comando == QLatin1String("falhas"))
            LiberaRetido(caminho);
        return 0;
    } catch (const ErroUso& x) {
        erro << QString::fromUtf8(x.what()) << "\n";
        return 1;
    } catch (const ErroEstado& x) {
        // Reached by a failure to read or write the state and also by a failed release, in which
        // case the faults have already been cleared.
        erro << "Não foi possível usar o estado do simulador: " << QString::fromUtf8(x.what()) << "\n";
        return 2;
    }
}

} // namespace simecf
