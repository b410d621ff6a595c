// The cheque station of the 2EFC stand-in: the currency's name, then each cheque by the
// layout file the caller wrote for its bank.
#include "standins/urano/Urano.h"

#include "platform/BaseFolder.h"
#include "platform/CodePage.h"
#include "standins/urano/ChamadaUrano.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

using urano::Chamada;
using urano::Executa;
using urano::Texto;

namespace {

// The layout's lines after the bank's, in order; each refused with its own code from 22 on.
const char* const kCampos[] = {"Valor", "Extenso", "Favorecido", "Cidade", "Data", "Mensagem", "eSpacamento"};

// Runs to the end only for a layout that is wholly valid, because every urano::Recusa leaves it at
// once. ImprimeCheque calls it before the printer is touched, so a bad layout prints nothing.
// Lines after the eighth are not looked at.
void ConfereLayout(const QString& caminho, const QString& banco)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        urano::Recusa(urano::kArquivoLayout, QStringLiteral("layout não encontrado: ") + caminho);
    // Only CR LF separates lines here. A file written with bare LF stays one long line and is
    // refused at the bank's comparison.
    QStringList linhas = plataforma::DeCp1252(arquivo.readAll()).split(QStringLiteral("\r\n"));
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    // value(0) gives an empty text for an empty file, which ends in this refusal instead of an
    // index out of range. An empty bank is tested apart, or it would match a layout that reads
    // "Banco[]".
    if (banco.isEmpty() || linhas.value(0) != QStringLiteral("Banco[") + banco + u']')
        urano::Recusa(urano::kBancoInexistente, QStringLiteral("banco inexistente: ") + banco);
    // Groups of exactly two digits split by commas: "05" and "05,10" pass, while "5", "05," and an
    // empty value do not.
    static const QRegularExpression posicoes(QStringLiteral("^\\d{2}(,\\d{2})*$"));
    // The index picks the line, the key and the code together: i = 0 reads the second line, wants
    // "Valor=" and refuses with 22; i = 6 reads the eighth, wants "eSpacamento=" and refuses with
    // 28. A missing line reads as empty and gets its own key's code. Reordering kCampos would
    // change both the file's order and the codes.
    for (int i = 0; i < 7; ++i) {
        const QString linha = linhas.value(i + 1);
        const QString chave = QLatin1String(kCampos[i]) + u'=';
        if (!linha.startsWith(chave) || !posicoes.match(linha.mid(chave.size())).hasMatch())
            urano::Recusa(urano::kCampoValor + i, QStringLiteral("campo inválido no layout: ") + linha);
    }
}

} // namespace

URANO_API NomeMoeda(const char* singular, const char* plural)
{
    return Executa("NomeMoeda", {singular, plural}, [&](Chamada& c) {
        if (Texto(singular).trimmed().isEmpty() || Texto(plural).trimmed().isEmpty())
            urano::Recusa(urano::kParametro, QStringLiteral("nome da moeda vazio"));
        // Only the fact that names were given is kept, not the names. InicializaDLL and
        // FinalizaDLL clear it, so a cheque after either needs this call again.
        c.sessao.moeda = true;
    });
}

URANO_API ImprimeCheque(const char* layout, const char* banco, const char* valor, const char* favorecido,
                        const char* cidade, const char* mensagem, const char* data)
{
    return Executa("ImprimeCheque", {layout, banco, valor, favorecido, cidade, mensagem, data}, [&](Chamada& c) {
        // The order of the checks decides the answer when several things are wrong: currency
        // (104), then layout (20 to 28), then amount, payee and date (105).
        if (!c.sessao.moeda)
            urano::Recusa(urano::kMoeda, QStringLiteral("nome da moeda não carregado"));
        const QString nome = Texto(layout).trimmed();
        ConfereLayout(QDir::isAbsolutePath(nome) ? nome : plataforma::CaminhoBase(nome), Texto(banco).trimmed());
        const qint64 v = urano::Digitos(valor, urano::kCampoCheque);
        if (v <= 0 || Texto(favorecido).trimmed().isEmpty())
            urano::Recusa(urano::kCampoCheque, QStringLiteral("cheque sem valor ou favorecido"));
        // The date is parsed while the argument is built, so a bad one refuses with 105 before the
        // printer's call starts.
        c.ecf.ImprimeCheque({Texto(banco).trimmed(), v, Texto(favorecido), Texto(cidade), Texto(mensagem),
                             urano::Data(data, urano::kCampoCheque)});
    });
}
