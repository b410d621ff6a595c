/*
 * Loads the operator table into memory and interprets the descriptors of additional data found in
 * it. DaLinha cuts each line into a TOperadora; its two descriptors are later given to
 * TCamposAdicionais, which splits them into fields to ask for and encodes the answers as one text.
 */
#include "services/OperadorasNovartis.h"

#include "platform/CodePage.h"

#include <QtCore/QFile>

TOperadora TOperadora::DaLinha(const QString& linha)
{
    // columns are 1-based in the file's layout
    const auto coluna = [&linha](int inicio, int largura) { return linha.mid(inicio - 1, largura); };
    // The descriptors stay untrimmed because TCamposAdicionais reads them by position, and a blank
    // first character means nothing to ask. A short line gives shorter or empty columns.
    return {coluna(1, 20).trimmed(), coluna(21, 8).trimmed(), coluna(29, 50), coluna(79, 25), coluna(104, 2).trimmed()};
}

TColecaoOperadoras::TColecaoOperadoras(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroOperadorasNovartis(QStringLiteral("Não foi possível ler a tabela de operadoras %1: %2")
                                         .arg(arquivo, f.errorString())
                                         .toStdString());
    const QString texto = plataforma::DeCp1252(f.readAll());
    for (QString linha : texto.split(u'\n', Qt::SkipEmptyParts)) {
        if (linha.endsWith(u'\r'))
            linha.chop(1);
        if (!linha.trimmed().isEmpty())
            operadoras_.push_back(TOperadora::DaLinha(linha));
    }
}

int TColecaoOperadoras::LocalizaOperadora(const QString& codigo) const
{
    for (size_t i = 0; i < operadoras_.size(); ++i) {
        if (operadoras_[i].Codigo == codigo)
            return int(i);
    }
    return -1;
}

TCamposAdicionais::TCamposAdicionais(const QString& descritor) : descritor_(descritor)
{
    if (descritor.isEmpty() || descritor.at(0).isSpace())
        return;
    // The product descriptor has only 25 columns, so its second half is empty and skipped.
    for (int inicio : {0, 25}) {
        const QString parte = descritor.mid(inicio, 25);
        const QString tipo = parte.left(1).trimmed();
        if (tipo.isEmpty())
            continue;
        // "N0408Matricula" gives kind N, lengths 4 to 8 and label "Matricula"; a length that is
        // blank or no number becomes 0.
        campos_.push_back({tipo.at(0), parte.mid(1, 2).trimmed().toInt(), parte.mid(3, 2).trimmed().toInt(),
                           parte.mid(5, 20).trimmed()});
    }
}

QString TCamposAdicionais::MontaResposta(const QStringList& valores) const
{
    QString resposta;
    for (size_t i = 0; i < campos_.size(); ++i) {
        // A missing value counts as empty, giving "01N" for a flag and "00" for text; "1234"
        // becomes "041234".
        const QString valor = int(i) < valores.size() ? valores.at(int(i)) : QString();
        if (campos_[i].Tipo == u'F')
            resposta += valor == QLatin1String("S") ? QStringLiteral("01S") : QStringLiteral("01N");
        else
            resposta += QStringLiteral("%1").arg(valor.size(), 2, 10, QLatin1Char('0')) + valor;
    }
    return resposta;
}
