/*
 * Reads SINTEGRA.TXT from the base folder and turns its type 60 lines into records, kept in one
 * list per subtype. LeArquivo decodes and splits the text, LeLinhas adds the line number to any
 * error, and LeLinha picks the reader by the first three characters. The readers cut fixed columns
 * through helpers that throw ErroSintegra on bad input. Line order matters, because a 60R record
 * takes its serial number from the last 60A line read.
 */
#include "core/registros/ClassSintegra.h"

#include "platform/BaseFolder.h"
#include "platform/CodePage.h"

#include <QtCore/QFile>
#include <QtCore/QStringList>

namespace {

// Positions are 1-based and inclusive, as the record layouts are written.
QString Campo(const QString& linha, int de, int ate)
{
    // The line must reach the field's last column, so one whose trailing blanks were cut off is
    // refused, not read short.
    if (linha.size() < ate)
        throw ErroSintegra(QStringLiteral("a linha termina antes das colunas %1 a %2.").arg(de).arg(ate).toStdString());
    return linha.mid(de - 1, ate - de + 1);
}

qint64 Inteiro(const QString& linha, int de, int ate)
{
    // Padding blanks are dropped, but a wholly blank field fails the conversion and throws; it
    // does not count as zero.
    const QString texto = Campo(linha, de, ate).trimmed();
    bool ok = false;
    const qint64 valor = texto.toLongLong(&ok);
    if (!ok)
        throw ErroSintegra(QStringLiteral("\"%1\" não é um número válido nas colunas %2 a %3.")
                               .arg(texto)
                               .arg(de)
                               .arg(ate)
                               .toStdString());
    return valor;
}

double Decimal(const QString& linha, int de, int ate, int casas)
{
    // The decimal point is implied: 0000000012345 gives 12.345 when casas is 3 and 123.45 for any
    // other value.
    return double(Inteiro(linha, de, ate)) / (casas == 3 ? 1000.0 : 100.0);
}

QDate Data(const QString& linha)
{
    // Read in column order, so a cut line names the first field it lacks.
    const int ano = int(Inteiro(linha, 4, 7));
    const int mes = int(Inteiro(linha, 8, 9));
    const int dia = int(Inteiro(linha, 10, 11));
    const QDate data(ano, mes, dia);
    // Three valid numbers can still form no real day, such as 20230230.
    if (!data.isValid())
        throw ErroSintegra(QStringLiteral("a data das colunas 4 a 11 não é válida.").toStdString());
    return data;
}

} // namespace

bool TSintegra::LeArquivo()
{
    QFile arquivo(plataforma::CaminhoBase(QStringLiteral("SINTEGRA.TXT")));
    // False means only that the file could not be opened; malformed content raises ErroSintegra
    // instead.
    if (!arquivo.open(QIODevice::ReadOnly))
        return false;
    const QString texto = plataforma::DeCp1252(arquivo.readAll());
    LeLinhas(texto.split(QLatin1Char('\n')));
    return true;
}

void TSintegra::LeLinhas(const QStringList& linhas)
{
    int numero = 0;
    for (QString linha : linhas) {
        ++numero;
        // Splitting on the line feed leaves the carriage return of a CRLF file, which would
        // otherwise count as a column.
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
        // The operator (or the printer's maker) must find the faulty line in the file.
        try {
            LeLinha(linha);
        } catch (const ErroSintegra& e) {
            // One arg call takes both texts, so a "%2" inside the line is not mistaken for a
            // placeholder. Rethrowing stops at the first bad line; records stored before it stay
            // in their lists.
            throw ErroSintegra(QStringLiteral("Linha %1 do arquivo SINTEGRA.TXT (\"%2\"): %3")
                                   .arg(numero)
                                   .arg(linha, QString::fromStdString(e.what()))
                                   .toStdString());
        }
    }
}

void TSintegra::LeLinha(const QString& linha)
{
    // Other types, and the empty piece after a final line feed, match no branch and are skipped
    // without error.
    const QString tipo = linha.left(3);
    if (tipo == QLatin1String("60A"))
        Le60A(linha);
    else if (tipo == QLatin1String("60D"))
        Le60D(linha);
    else if (tipo == QLatin1String("60I"))
        Le60I(linha);
    else if (tipo == QLatin1String("60M"))
        Le60M(linha);
    else if (tipo == QLatin1String("60R"))
        Le60R(linha);
}

void TSintegra::Le60A(const QString& l)
{
    auto r = std::make_unique<TRegistro60A>();
    r->DataEmissao = Data(l);
    r->NumSerie = Campo(l, 12, 31);
    r->AliqIcm = Campo(l, 32, 35);
    r->ValorTotal = Decimal(l, 36, 47, 2);
    ultimaSerie_ = r->NumSerie;
    r60A_.push_back(std::move(r));
}

void TSintegra::Le60D(const QString& l)
{
    auto r = std::make_unique<TRegistro60D>();
    r->DataEmissao = Data(l);
    r->NumSerie = Campo(l, 12, 31);
    r->CodProd = Campo(l, 32, 45).trimmed();
    r->Quantidade = Decimal(l, 46, 58, 3);
    r->ValorTotal = Decimal(l, 59, 74, 2);
    r->BaseCalc = Decimal(l, 75, 90, 2);
    r->AliqIcm = Campo(l, 91, 94);
    r->ValorIcm = Decimal(l, 95, 107, 2);
    // Stored only after every field has parsed, so a failing line leaves no partial record.
    r60D_.push_back(std::move(r));
}

void TSintegra::Le60I(const QString& l)
{
    auto r = std::make_unique<TRegistro60I>();
    r->DataEmissao = Data(l);
    r->NumSerie = Campo(l, 12, 31);
    r->Modelo = Campo(l, 32, 33);
    r->Cupom = Campo(l, 34, 39);
    r->Item = Campo(l, 40, 42);
    r->CodProd = Campo(l, 43, 56).trimmed();
    r->Quantidade = Decimal(l, 57, 69, 3);
    r->ValorTotal = Decimal(l, 70, 82, 2);
    r->BaseCalc = Decimal(l, 83, 94, 2);
    r->AliqIcm = Campo(l, 95, 98);
    r->ValorIcm = Decimal(l, 99, 110, 2);
    r60I_.push_back(std::move(r));
}

void TSintegra::Le60M(const QString& l)
{
    auto r = std::make_unique<TRegistro60M>();
    r->DataEmissao = Data(l);
    r->NumSerie = Campo(l, 12, 31);
    r->CupomInicial = Campo(l, 37, 42);
    r->CupomFinal = Campo(l, 43, 48);
    r->ReducaoZ = Campo(l, 49, 54);
    r->ReinicioOperacao = Campo(l, 55, 57);
    r->VendaBruta = Decimal(l, 58, 73, 2);
    r->TotalizadorGeral = Decimal(l, 74, 89, 2);
    r60M_.push_back(std::move(r));
}

void TSintegra::Le60R(const QString& l)
{
    auto r = std::make_unique<TRegistro60R>();
    r->MesAno = Campo(l, 4, 9);
    // The serial is not cut from this line, so the 60A line it belongs to must come first.
    r->NumSerie = ultimaSerie_;
    r->CodProd = Campo(l, 10, 23).trimmed();
    r->Quantidade = Decimal(l, 24, 36, 3);
    r->ValorProd = Decimal(l, 37, 52, 2);
    r->BaseCalc = Decimal(l, 53, 68, 2);
    r->AliqIcm = Campo(l, 69, 72);
    r60R_.push_back(std::move(r));
}
