/*
 * Splits the bytes of a sales file into decoded lines and turns one line at a time into a typed
 * record. The first one or two characters pick the reader, and each reader cuts its fields by
 * column through a Leitor. Text fields are taken as they come, while a numeric field that is
 * blank, missing or not plain digits raises ErroArquivoDAV. No state is kept between calls, so a
 * caller has to pair a 4B line with its 4A itself.
 */
#include "fiscal/RegistrosDAV.h"

#include "core/config/FuncoesNumeros.h"
#include "platform/CodePage.h"

namespace dav {

namespace {

const QString kTitulo = QStringLiteral("ZUV INFORMATICAARQUIVO DE IMPORTACAO DE VENDAS AUXILIAR (VORPANE)");
const QString kTituloEspaco = QStringLiteral("ZUV INFORMATICA ARQUIVO DE IMPORTACAO DE VENDAS AUXILIAR (VORPANE)");

// The field at columns inicio..fim (1-based, inclusive), shorter where the line ends.
QString Campo(const QString& linha, int inicio, int fim)
{
    // Columns 2 to 5 become mid(1, 4); a line that ends earlier gives what is left, down to an
    // empty string, without an error.
    return linha.mid(inicio - 1, fim - inicio + 1);
}

// The field as the message quotes it: a control character would cut or garble the text.
QString Legivel(QString campo)
{
    for (QChar& c : campo)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('?');
    return campo;
}

class Leitor {
public:
    // The line is held by reference, so it must outlive the reader; LeRegistro uses its readers
    // within the one call.
    Leitor(const QString& linha, int numero, QString registro)
        : linha_(linha), numero_(numero), registro_(std::move(registro))
    {
    }

    QString Texto(int inicio, int fim) const { return Campo(linha_, inicio, fim); }
    bool Alcanca(int coluna) const { return linha_.size() >= coluna; }

    // Unsigned digits, blanks around them allowed; casas implied decimals.
    double Numero(int inicio, int fim, int casas) const
    {
        const QString campo = Texto(inicio, fim);
        // A line that ends before the field gives empty text here, which fails the digit test, so
        // a truncated record is refused instead of read as zero.
        const QString aparado = campo.trimmed();
        bool soDigitos = !aparado.isEmpty();
        for (QChar c : aparado)
            soDigitos = soDigitos && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        // Signs and separators have already been ruled out by the digit test; with casas 2,
        // "000001234" stands for 12.34.
        double valor = 0;
        if (!soDigitos || !TentaLeDecimaisImplicitos(aparado, casas, valor))
            throw ErroArquivoDAV(
                QStringLiteral("Linha %1, registro %2, colunas %3 a %4: \"%5\" não é um número válido.")
                    .arg(numero_)
                    .arg(registro_)
                    .arg(inicio)
                    .arg(fim)
                    .arg(Legivel(campo)));
        return valor;
    }
    int Inteiro(int inicio, int fim) const { return static_cast<int>(Numero(inicio, fim, 0)); }

private:
    const QString& linha_;
    int numero_;
    QString registro_;
};

TRegOrcamento LeOrcamento(const Leitor& l)
{
    TRegOrcamento r;
    r.vendedor = l.Texto(2, 5);
    r.desconto = l.Numero(6, 14, 2);
    r.taxaServico = l.Numero(15, 23, 2);
    r.observacao = l.Texto(24, 73);
    r.cliente = l.Texto(74, 81);
    r.prazo = l.Texto(82, 84);
    r.numeroDav = l.Texto(85, 92);
    // Without this test a missing date would come out as "//" instead of empty; "25122024" becomes
    // "25/12/2024".
    if (l.Alcanca(93)) {
        const QString d = l.Texto(93, 100);
        r.data = d.left(2) + QLatin1Char('/') + d.mid(2, 2) + QLatin1Char('/') + d.mid(4);
    }
    r.titulo = l.Texto(103, 132).trimmed();
    r.preAutorizacao = l.Texto(133, 144).trimmed();
    return r;
}

TRegItem LeItem(const Leitor& l)
{
    TRegItem r;
    r.codigo = l.Texto(2, 7);
    // Quantity and price carry three implied decimals, unlike the two of the other amounts:
    // "000001500" is 1.5.
    r.quantidade = l.Numero(8, 16, 3);
    r.preco = l.Numero(17, 25, 3);
    r.codBarras = l.Texto(26, 45);
    r.temDescricao = l.Alcanca(46);
    r.descricao = l.Texto(46, 87);
    return r;
}

TRegPagamento LePagamento(const Leitor& l)
{
    return {l.Texto(2, 3), l.Numero(4, 12, 2), l.Texto(13, 16)};
}

TRegVinculado LeVinculado(const Leitor& l)
{
    // Fields start at column 3 because this record's type takes two characters.
    return {l.Inteiro(3, 3), l.Texto(4, 5), l.Numero(6, 14, 2)};
}

} // namespace

// toStdString encodes as UTF-8, which Mensagem decodes again, so the accents survive the trip
// through what().
ErroArquivoDAV::ErroArquivoDAV(const QString& mensagem) : std::runtime_error(mensagem.toStdString()) {}

bool CabecalhoValido(const QString& linha)
{
    if (!linha.startsWith(QLatin1Char('0')))
        return false;
    // The two titles have 65 and 66 characters, hence the different end columns; a shorter or
    // differently cased title fails the exact comparison.
    return Campo(linha, 2, 66) == kTitulo || Campo(linha, 2, 67) == kTituloEspaco;
}

QString ArquivoCadastros(const QString& cabecalho)
{
    QString nome = Campo(cabecalho, 81, 110).trimmed();
    nome.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // With no slash lastIndexOf gives -1 and the whole name is kept; a field ending in a slash
    // gives an empty name.
    return nome.mid(nome.lastIndexOf(QLatin1Char('/')) + 1);
}

TRegistroDAV LeRegistro(const QString& linha, int numeroLinha)
{
    // The two-character types go first; a "4" followed by anything else, an empty line and record
    // 0 all fall through to TRegIgnorado.
    const QString tipo2 = linha.left(2);
    if (tipo2 == QLatin1String("4A"))
        return LeVinculado(Leitor(linha, numeroLinha, tipo2));
    if (tipo2 == QLatin1String("4B"))
        return TRegLinhaVinculado{Campo(linha, 3, 42)};
    const QString tipo = linha.left(1);
    const Leitor l(linha, numeroLinha, tipo);
    if (tipo == QLatin1String("1"))
        return LeOrcamento(l);
    if (tipo == QLatin1String("2"))
        return LeItem(l);
    if (tipo == QLatin1String("3"))
        return LePagamento(l);
    if (tipo == QLatin1String("5"))
        return TRegRelatorio{l.Inteiro(2, 2), l.Texto(3, 42)};
    if (tipo == QLatin1String("6"))
        return TRegDAVImportado{l.Texto(2, 11), l.Numero(12, 20, 2)};
    return TRegIgnorado{};
}

QStringList LinhasArquivo(const QByteArray& conteudo)
{
    QStringList linhas;
    qsizetype inicio = 0;
    while (inicio < conteudo.size()) {
        qsizetype fim = conteudo.indexOf('\n', inicio);
        if (fim < 0)
            fim = conteudo.size();
        qsizetype corte = fim;
        // The first test keeps an empty line from looking at a byte before its own start. Just one
        // CR goes, so "A\r\r\n" keeps the other.
        if (corte > inicio && conteudo.at(corte - 1) == '\r')
            --corte;
        linhas << plataforma::DeCp1252(conteudo.mid(inicio, corte - inicio));
        // Skipping the LF ends the loop when it was the last byte, so a final line end adds no
        // empty line; "A\r\nB" gives "A" and "B".
        inicio = fim + 1;
    }
    return linhas;
}

} // namespace dav
