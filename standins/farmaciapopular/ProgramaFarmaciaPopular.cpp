/*
 * Plays the answering side of an exchange made through files. Each Passo takes the requests
 * waiting in the send folder, checks and records them, and queues them with the current delay; it
 * then answers those that are due. The reply kind comes from a script queue, and the contents are
 * built from the request's own fixed-width fields plus the scripted values. Faults in a request
 * are noted without stopping its reply. One mutex covers the script, queue and records, so a test
 * may set or read them while another thread runs the steps.
 */
#include "standins/farmaciapopular/ProgramaFarmaciaPopular.h"

#include "platform/AtomicWrite.h"
#include "platform/CodePage.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <cmath>

namespace farmpopsim {

namespace {

const QString kPronto = QStringLiteral("PRONTO.TXT");

// Pads on the right and cuts what exceeds the width, so that the fields after this one keep their
// positions.
QString Esquerda(const QString& texto, int largura)
{
    return texto.left(largura).leftJustified(largura, QLatin1Char(' '));
}

// Pads on the left. A text that is too wide loses its first characters, not its last.
QString Direita(const QString& texto, int largura)
{
    return texto.rightJustified(largura, QLatin1Char(' ')).right(largura);
}

// Thousands points go first, then the comma becomes the decimal point: "1.234,50" gives 1234.5.
// Text that is no number gives 0.
double NumeroBr(const QString& texto)
{
    QString t = texto.trimmed();
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t.toDouble();
}

double Centavos(double valor)
{
    return std::round(valor * 100.0) / 100.0;
}

// The reply's extension keeps the request's last letter: "EA" gives "RA" and "EC" gives "RC".
QString ExtensaoResposta(const QString& extensao)
{
    return QStringLiteral("R") + extensao.right(1);
}

} // namespace

QString Valor(double valor)
{
    const QString texto = QString::number(Centavos(valor), 'f', 2);
    QString inteiro = texto.section(QLatin1Char('.'), 0, 0);
    const QString decimais = texto.section(QLatin1Char('.'), 1, 1);
    // Points are inserted from the right, so earlier positions stay valid: "1234567" becomes
    // "1234.567" and then "1.234.567". The digit test stops a point from landing right after a
    // minus sign, as in "-123".
    for (int i = inteiro.size() - 3; i > 0 && inteiro[i - 1].isDigit(); i -= 3)
        inteiro.insert(i, QLatin1Char('.'));
    return inteiro + QLatin1Char(',') + decimais;
}

QString Quantidade(double valor)
{
    // The 'g' format drops needless zeros, so 2.0 is written "2" and 1.5 is written "1,5".
    return QString::number(valor, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

ProgramaFarmaciaPopular::ProgramaFarmaciaPopular(QString pastaEnvio, QString pastaRecebimento, QString pastaPronto)
    : envio_(std::move(pastaEnvio)), recebimento_(std::move(pastaRecebimento)), pronto_(std::move(pastaPronto))
{
    for (const QString& pasta : {envio_, recebimento_, pronto_})
        QDir().mkpath(pasta);
}

ProgramaFarmaciaPopular::~ProgramaFarmaciaPopular()
{
    QFile::remove(QDir(pronto_).filePath(kPronto));
}

void ProgramaFarmaciaPopular::DefinePronto(bool pronto)
{
    const QString caminho = QDir(pronto_).filePath(kPronto);
    if (!pronto) {
        QFile::remove(caminho);
        return;
    }
    plataforma::GravaArquivoAtomico(caminho, QByteArrayLiteral("PRONTO\r\n"));
}

void ProgramaFarmaciaPopular::Programa(Resposta resposta)
{
    std::lock_guard<std::mutex> trava(mutex_);
    roteiro_.push_back(resposta);
}

// The delay is copied into each request when it is taken, so a change here does not affect those
// already waiting.
void ProgramaFarmaciaPopular::DefineAtraso(int passos)
{
    std::lock_guard<std::mutex> trava(mutex_);
    atraso_ = passos;
}

void ProgramaFarmaciaPopular::AutorizaQuantidade(const QString& ean, double quantidade)
{
    std::lock_guard<std::mutex> trava(mutex_);
    autorizadas_[ean] = quantidade;
}

void ProgramaFarmaciaPopular::DefineNomePaciente(const QString& nome)
{
    std::lock_guard<std::mutex> trava(mutex_);
    nome_ = nome;
}

void ProgramaFarmaciaPopular::DefineNumeroAutorizacao(const QString& numero)
{
    std::lock_guard<std::mutex> trava(mutex_);
    autorizacao_ = numero;
}

void ProgramaFarmaciaPopular::DefineErro(const QString& texto)
{
    std::lock_guard<std::mutex> trava(mutex_);
    erro_ = texto;
}

// The mutex is held for the whole step. Toma, Confere, RespostaDe and Falha run under it and must
// not lock it again, because std::mutex is not recursive.
void ProgramaFarmaciaPopular::Passo()
{
    std::lock_guard<std::mutex> trava(mutex_);
    // Sorting by name makes the order of requests, and so the use of the script, repeatable.
    const QStringList nomes = QDir(envio_).entryList(
        {QStringLiteral("*.EA"), QStringLiteral("*.EC"), QStringLiteral("*.EE")}, QDir::Files, QDir::Name);
    for (const QString& nome : nomes)
        Toma(nome);
    for (auto it = pendentes_.begin(); it != pendentes_.end();) {
        // The test uses the count before lowering it. With a delay of 2 the visits see 2, 1 and 0,
        // and the third one answers, two steps after the request was taken; with 0 it is answered
        // at once.
        if (it->passos-- > 0) {
            ++it;
            continue;
        }
        Resposta tipo = Resposta::Autoriza;
        // A script entry is used up when a reply falls due, not when its request is taken. Nenhuma
        // uses one up too, and its request leaves the queue without a file.
        if (!roteiro_.empty()) {
            tipo = roteiro_.front();
            roteiro_.erase(roteiro_.begin());
        }
        if (tipo != Resposta::Nenhuma) {
            const QString numero = it->nome.section(QLatin1Char('.'), 0, 0);
            const QString extensao = ExtensaoResposta(it->nome.section(QLatin1Char('.'), 1, 1));
            const QStringList linhas = RespostaDe(*it, tipo);
            plataforma::GravaArquivoAtomico(
                QDir(recebimento_).filePath(numero + QLatin1Char('.') + extensao),
                plataforma::ParaCp1252(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        }
        it = pendentes_.erase(it);
    }
}

void ProgramaFarmaciaPopular::Toma(const QString& nome)
{
    const QString caminho = QDir(envio_).filePath(nome);
    QFile arquivo(caminho);
    // A file that does not open stays in the folder, so the next step tries it again and may note
    // the fault again.
    if (!arquivo.open(QIODevice::ReadOnly)) {
        Falha(nome + QStringLiteral(": não abriu"));
        return;
    }
    const QByteArray bytes = arquivo.readAll();
    arquivo.close();
    QFile::remove(caminho);
    // The two counts differ when some LF lacks its CR: "a\nb\r\n" has two of the first and one of
    // the second.
    if (!bytes.endsWith("\r\n") || bytes.count("\n") != bytes.count("\r\n"))
        Falha(nome + QStringLiteral(": linhas sem CR LF"));
    QStringList linhas = plataforma::DeCp1252(bytes).split(QStringLiteral("\r\n"));
    // The final CR LF leaves an empty piece after the split, which would otherwise be checked as a
    // record.
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    Confere(nome, linhas);
    requisicoes_.push_back({nome, linhas});
    pendentes_.push_back({nome, linhas, atraso_});
}

// An .EA request must hold one "01" record of 48 characters and then at least one "02" of 97. The
// other kinds must be a single "05" record with something after its type.
void ProgramaFarmaciaPopular::Confere(const QString& nome, const QStringList& linhas)
{
    if (nome.endsWith(QLatin1String(".EA"))) {
        for (int i = 0; i < linhas.size(); ++i) {
            const QString tipo = i == 0 ? QStringLiteral("01") : QStringLiteral("02");
            const int largura = i == 0 ? 48 : 97;
            if (!linhas[i].startsWith(tipo) || linhas[i].size() != largura)
                Falha(nome
                      + QStringLiteral(": linha %1 não é um registro %2 de %3 caracteres: \"%4\"")
                            .arg(i + 1)
                            .arg(tipo)
                            .arg(largura)
                            .arg(linhas[i]));
        }
        if (linhas.size() < 2)
            Falha(nome + QStringLiteral(": sem itens"));
        return;
    }
    if (linhas.size() != 1 || !linhas[0].startsWith(QLatin1String("05")) || linhas[0].size() < 3)
        Falha(nome + QStringLiteral(": não é um único registro 05 com o cupom"));
}

QStringList ProgramaFarmaciaPopular::ItensAutorizados(const QStringList& linhas) const
{
    QStringList itens;
    for (const QString& l : linhas) {
        // The fields read below end at position 92, so a shorter record gets no "04". One between
        // 92 and 96 characters is still answered, although Confere has noted its width.
        if (!l.startsWith(QLatin1String("02")) || l.size() < 92)
            continue;
        const QString ean = l.mid(2, 20).trimmed();
        const double solicitada = NumeroBr(l.mid(77, 5));
        const double total = NumeroBr(l.mid(82, 10));
        // The unit price is worked out from the line's total; a requested quantity of zero gives a
        // price of 0 and avoids the division.
        const double preco = solicitada > 0 ? total / solicitada : 0.0;
        const double autorizada = autorizadas_.value(ean, solicitada);
        const double ministerio = Centavos(autorizada * preco * kParcelaMinisterio);
        // The patient pays what is left after the Ministry's rounded share, so the two add up to
        // the total. With 2 units asked for 30,00 and 1 authorised, the price is 15,00, the
        // Ministry pays 13,50 and the patient 1,50.
        const double paciente = Centavos(autorizada * preco - ministerio);
        // The reply echoes the request's 80 characters after the type, which puts the quantity at
        // 82, the Ministry's share at 102 and the patient's at 112, for 122 characters in all. The
        // altered replies in RespostaDe depend on these positions.
        itens << QStringLiteral("04") + l.mid(2, 80) + Direita(Quantidade(autorizada), 5)
                     + QString(15, QLatin1Char(' ')) + Direita(Valor(ministerio), 10) + Direita(Valor(paciente), 10);
    }
    return itens;
}

QStringList ProgramaFarmaciaPopular::RespostaDe(const Pendente& p, Resposta tipo) const
{
    const QString erro = QStringLiteral("06") + Esquerda(QStringLiteral("  ") + erro_, 200);
    if (!p.nome.endsWith(QLatin1String(".EA"))) {
        // Outside .EA there are no items, so both error kinds give the "06" alone and the
        // remaining kinds confirm: "05123" is answered as "07123 CONFIRMADO".
        if (tipo == Resposta::SoErro || tipo == Resposta::ErroAposItens)
            return {erro};
        return {QStringLiteral("07") + p.linhas.value(0).mid(2) + QStringLiteral(" CONFIRMADO")};
    }
    if (tipo == Resposta::SoErro)
        return {erro};
    const QString numero = p.nome.section(QLatin1Char('.'), 0, 0);
    QStringList linhas{Esquerda(QStringLiteral("03") + numero, 48) + Esquerda(autorizacao_, 20) + Esquerda(nome_, 30)};
    QStringList itens = ItensAutorizados(p.linhas);
    // The extra item copies the first one from position 22 on, just after the EAN, so only the EAN
    // differs.
    if (tipo == Resposta::EanDesconhecido && !itens.isEmpty())
        itens << QStringLiteral("04") + Esquerda(QStringLiteral("7890000000000"), 20) + itens.first().mid(22);
    // Five characters replace the five of the quantity, leaving the rest of the record in place.
    if (tipo == Resposta::NumeroMalformado && !itens.isEmpty())
        itens[0].replace(82, 5, QStringLiteral("  1x2"));
    // Cutting at 110 leaves 8 of the 10 characters of the Ministry's share and none of the
    // patient's.
    if (tipo == Resposta::RegistroCortado && !itens.isEmpty())
        itens[0].truncate(110);
    linhas << itens;
    if (tipo == Resposta::ErroAposItens)
        linhas << erro;
    return linhas;
}

void ProgramaFarmaciaPopular::Falha(const QString& texto)
{
    falhas_ << texto;
}

// Returns a copy made under the lock, so the caller can go through it while further steps run.
std::vector<Requisicao> ProgramaFarmaciaPopular::Requisicoes() const
{
    std::lock_guard<std::mutex> trava(mutex_);
    return requisicoes_;
}

QStringList ProgramaFarmaciaPopular::Falhas() const
{
    std::lock_guard<std::mutex> trava(mutex_);
    return falhas_;
}

// Rebuilds the whole record on each call: every request with its lines, in the order taken, then
// all the faults. As neither list is ever cleared, the text changes only when something was added,
// which lets a caller compare it with the last one.
QString ProgramaFarmaciaPopular::Registro() const
{
    std::lock_guard<std::mutex> trava(mutex_);
    QStringList texto;
    for (const Requisicao& r : requisicoes_)
        texto << QStringLiteral("REQUISICAO ") + r.arquivo << r.linhas;
    for (const QString& f : falhas_)
        texto << QStringLiteral("FALHA ") + f;
    return texto.join(QLatin1Char('\n'));
}

} // namespace farmpopsim
