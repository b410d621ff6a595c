/*
 * Builds a fixed-width fiscal file in memory and writes it to disk in one step. Adiciona checks
 * each record against its layout, then appends it to corpo_ as code page 1252 bytes with CR LF,
 * while the line total and the count per record type are kept alongside. Once the records are in,
 * Grava writes the body followed by its EAD line, or GravaParaAssinar writes it without one.
 * Failures are raised as ErroArquivoFiscal with a text that names the file.
 */
#include "fiscal/ArquivoFiscal.h"

#include "core/config/AssinaturaEAD.h"
#include "platform/AtomicWrite.h"
#include "platform/CodePage.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace fiscal {

TArquivoFiscal::TArquivoFiscal(const QString& caminho, QHash<QString, int> tamanhos)
    : caminho_(caminho), tamanhos_(std::move(tamanhos))
{
}

QString TArquivoFiscal::Nome() const
{
    return QFileInfo(caminho_).fileName();
}

void TArquivoFiscal::Recusa(const QString& registro, const QString& motivo) const
{
    throw ErroArquivoFiscal(QStringLiteral("O arquivo %1 não foi gerado:\rregistro %2, linha %3: %4")
                                .arg(Nome(), registro, QString::number(linhas_ + 1), motivo)
                                .toStdString());
}

// Checks come before any lasting change: a refused record leaves corpo_ and both counters as they
// were.
void TArquivoFiscal::Adiciona(const QString& registro, std::initializer_list<Campo> campos)
{
    qsizetype tamanhoLinha = registro.size();
    for (const Campo& c : campos) {
        // An empty letras means the field has no letter restriction. Otherwise the text must be
        // exactly one of those characters: with "SN", "S" passes, while "X", "SN" and an empty
        // text are refused.
        if (!c.letras.isEmpty() && (c.texto.size() != 1 || !c.letras.contains(c.texto)))
            Recusa(registro,
                   QStringLiteral("o campo %1 vale \"%2\", fora das letras \"%3\".").arg(c.nome, c.texto, c.letras));
        // Nothing is padded or cut here; the caller must bring the text at its full width.
        if (c.texto.size() != c.largura)
            Recusa(registro, QStringLiteral("o campo %1 tem %2 caracteres, o leiaute pede %3 (\"%4\").")
                                 .arg(c.nome, QString::number(c.texto.size()), QString::number(c.largura), c.texto));
        tamanhoLinha += c.texto.size();
    }
    const auto tamanho = tamanhos_.constFind(registro);
    // A second check, on the whole line without CR LF: a 3-character record name with fields of 14
    // and 8 must be listed as 25. A record type absent from tamanhos_ skips it.
    if (tamanho != tamanhos_.constEnd() && tamanhoLinha != *tamanho)
        Recusa(registro, QStringLiteral("a linha tem %1 caracteres, o leiaute pede %2.")
                             .arg(QString::number(tamanhoLinha), QString::number(*tamanho)));
    if (!AcrescentaAscii(registro, campos, tamanhoLinha)) {
        QString linha;
        linha.reserve(tamanhoLinha);
        linha += registro;
        for (const Campo& c : campos)
            linha += c.texto;
        try {
            corpo_ += plataforma::ParaCp1252(linha);
        } catch (const plataforma::ErroCodePage& e) {
            // A character with no place in code page 1252 becomes a refusal that names record and
            // line, instead of being replaced.
            Recusa(registro, QString::fromUtf8(e.what()));
        }
    }
    corpo_ += "\r\n";
    ++linhas_;
    ++contagem_[registro];
}

// Plain ASCII, nearly every line, is its own code page 1252: written straight into the
// file's bytes, without a line text in between. Anything else is left to the converter.
bool TArquivoFiscal::AcrescentaAscii(const QString& registro, std::initializer_list<Campo> campos,
                                     qsizetype tamanhoLinha)
{
    const qsizetype inicio = corpo_.size();
    // The copy below has no bounds check of its own: tamanhoLinha must be the exact sum of the
    // record name and field lengths, as Adiciona computes it.
    corpo_.resize(inicio + tamanhoLinha);
    char* destino = corpo_.data() + inicio;
    const auto copia = [&destino](const QString& texto) {
        for (const QChar c : texto) {
            if (c.unicode() >= 0x80)
                return false;
            *destino++ = char(c.unicode());
        }
        return true;
    };
    bool ascii = copia(registro);
    for (auto c = campos.begin(); ascii && c != campos.end(); ++c)
        ascii = copia(c->texto);
    // Drops the bytes already copied before the first non-ASCII character, so that the converter's
    // line starts where this one did.
    if (!ascii)
        corpo_.truncate(inicio);
    return ascii;
}

void TArquivoFiscal::Grava()
{
    try {
        // The EAD is computed over the body with its final CR LF, and its line is added only to
        // the bytes written, not to corpo_.
        const QByteArray linha = ead::LinhaEAD(corpo_).toLatin1() + "\r\n";
        plataforma::GravaArquivoAtomico(caminho_, corpo_ + linha);
    } catch (const std::exception& e) {
        throw ErroArquivoFiscal(QStringLiteral("O arquivo %1 não foi gerado:\r%2")
                                    .arg(caminho_, QString::fromUtf8(e.what()))
                                    .toStdString());
    }
}

void TArquivoFiscal::GravaParaAssinar()
{
    try {
        // Leaves out the last CR LF only: "A\r\nB\r\n" is written as "A\r\nB". An empty body is
        // written as an empty file.
        plataforma::GravaArquivoAtomico(caminho_, corpo_.endsWith("\r\n") ? corpo_.chopped(2) : corpo_);
    } catch (const std::exception& e) {
        throw ErroArquivoFiscal(QStringLiteral("O arquivo %1 não foi gerado:\r%2")
                                    .arg(caminho_, QString::fromUtf8(e.what()))
                                    .toStdString());
    }
}

// A file that does not exist counts as removed; one that exists and cannot be deleted raises the
// error.
void RemoveAnterior(const QString& caminho)
{
    QFile arquivo(caminho);
    if (arquivo.exists() && !arquivo.remove())
        throw ErroArquivoFiscal(QStringLiteral("O arquivo %1 não foi gerado:\ro anterior não pôde ser apagado (%2).")
                                    .arg(caminho, arquivo.errorString())
                                    .toStdString());
}

} // namespace fiscal
