/*
 * Imports a text file of registers into the database, one record per line, and deletes the file
 * once the work is committed. ImportaArquivo opens the transaction, runs ImportaLinhas and either
 * commits or rolls back and shows the reason with the line number kept in linhaAtual_.
 * ImportaLinha sends each record by its type character to a method that completes its columns, and
 * most of them end in GravaTabela, which inserts or updates by key. Counts and movements instead
 * post stock through PGRAVA_MVGERAL, for products already in the table, so product lines must come
 * before them. A product the database refuses is reported and left out without ending the import.
 */
#include "data/integracao/ImportaCadastros.h"

#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "data/firebird/Conexao.h"
#include "data/firebird/Consulta.h"
#include "data/firebird/ErroBanco.h"
#include "data/firebird/Procedimento.h"
#include "platform/CodePage.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <cmath>

using cadastros::Registro;

namespace {

// Stock look-ups and postings here must bind this same value, or a movement posted by one line
// would not be found by the next.
const QString kGrade = QStringLiteral("0000");
// GravaMovimento posts under this agent and ImportaEstoque searches by it to find an earlier
// count; the two have to agree.
const QString kAgente = QStringLiteral("0000000000");
// A new product's code taken meanwhile by another writer moves to the next one, this often.
constexpr int kTentativasCodigo = 100;

// A failure of the whole file; the text is the reason shown to the operator.
class ErroImportacao : public std::runtime_error {
public:
    // The base class gets the text as UTF-8, while motivo_ keeps the QString that ImportaArquivo
    // shows.
    explicit ErroImportacao(const QString& motivo) : std::runtime_error(motivo.toStdString()), motivo_(motivo) {}
    const QString& motivo() const { return motivo_; }

private:
    QString motivo_;
};

struct Linhas {
    QStringList texto;
    bool cortada = false; // the last line lacks its line break
};

// "A\r\nB\r\n" gives A and B, not cut; "A\r\nB" gives the same two lines but marked as cut. An
// empty file gives no lines and is not cut, so it is ImportaLinhas' header check that refuses it.
Linhas LeLinhas(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        throw ErroImportacao(QStringLiteral("Arquivo ") + arquivo + QStringLiteral(" não encontrado."));
    const QByteArray dados = f.readAll();
    QStringList linhas = plataforma::DeCp1252(dados).split(u'\n');
    for (QString& linha : linhas)
        if (linha.endsWith(u'\r'))
            linha.chop(1);
    // The back office ends every line, the last one too: text after the last line break is a
    // line the copy did not bring whole.
    const bool cortada = !dados.isEmpty() && !dados.endsWith('\n');
    // A text that ends in a line break leaves an empty piece after it when split, which is not a
    // line of the file.
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return {linhas, cortada};
}

// The cast makes MAX compare numbers: as text, "9" would rank above "10". Codes with letters or
// more than 15 digits are passed over, and a table without a numeric code yields 0, so numbering
// starts at 1.
qint64 MaiorCodigoNumerico(TConexaoSql& con, const QString& tabela, const QString& coluna)
{
    // Dialect 1 has no 64-bit integer; a double holds every code of up to 15 digits exactly.
    sql::Consulta q(con, QStringLiteral("SELECT MAX(CAST(%2 AS DOUBLE PRECISION)) AS MAIOR FROM %1 WHERE %2 "
                                        "SIMILAR TO '[0-9]{1,15}'")
                             .arg(tabela, coluna));
    q.Abre();
    const sql::Campo maior = q.CampoPorNome("MAIOR");
    return maior.Nulo() ? 0 : qRound64(maior.Double());
}

// Columns A and B with the separator ", " give "A = :A, B = :B" with names and ":A, :B" without.
// GravaTabela uses the first form for SET and, joined by AND, for WHERE, the second for VALUES.
QString Parametros(const QStringList& colunas, const QString& separador, bool comNome)
{
    QStringList partes;
    for (const QString& c : colunas)
        partes << (comNome ? c + QStringLiteral(" = :") + c : u':' + c);
    return partes.join(separador);
}

} // namespace

TImportaCadastros::TImportaCadastros(const QString& empresa, TConexaoSql& conexao, const Progresso& progresso,
                                     const QString& arquivo)
    : empresa_(empresa), conexao_(conexao), progresso_(progresso), arquivo_(arquivo)
{
}

// Returns true once the data is committed, even if the file could not be deleted afterwards; a
// failure leaves the file where it is, so it can be imported again.
bool TImportaCadastros::ImportaArquivo(const QString& empresa, TConexaoSql& conexao, const Progresso& progresso,
                                       const QString& arquivo)
{
    // Created outside the try block so that linhaAtual_ can still be read for the message after a
    // failure.
    TImportaCadastros importador(empresa, conexao, progresso, arquivo);
    QString motivo;
    try {
        if (conexao.EmTransacao())
            throw ErroImportacao(QStringLiteral("A conexão já está em uma transação."));
        conexao.IniciaTransacao();
        importador.ImportaLinhas();
        conexao.ConfirmaTransacao();
    } catch (const ErroImportacao& e) {
        motivo = e.motivo();
    } catch (const cadastros::ErroCampo& e) {
        motivo = e.motivo();
    } catch (const sql::ErroBanco& e) {
        motivo = e.mensagem();
    } catch (const std::exception& e) {
        // This handler has to stay last: ErroImportacao derives from std::exception and would be
        // caught here first, losing its own handler.
        motivo = QString::fromUtf8(e.what());
    }
    if (!motivo.isNull()) {
        if (conexao.EmTransacao())
            conexao.DesfazTransacao();
        MostraMensagem(QStringLiteral("Erro ao importar cadastros.\rMotivo: ") + motivo + QStringLiteral("\rLinha: ")
                           + QString::number(importador.linhaAtual_),
                       mtInformacao, mbOk);
        return false;
    }
    // Deleted only after the commit, since until then the file is the one source from which the
    // import can be repeated.
    if (!QFile::remove(arquivo))
        MostraMensagem(QStringLiteral("Os cadastros foram importados, mas o arquivo ") + arquivo
                           + QStringLiteral(" não pôde ser apagado."),
                       mtAlerta, mbOk);
    return true;
}

void TImportaCadastros::ImportaLinhas()
{
    const auto [linhas, cortada] = LeLinhas(arquivo_);
    // Checked before any line is imported, so a file copied in part writes nothing. The cut line
    // is the last one, hence its number is the count of lines.
    if (cortada) {
        linhaAtual_ = int(linhas.size());
        throw ErroImportacao(QStringLiteral("O arquivo termina no meio de uma linha."));
    }
    linhaAtual_ = 1;
    if (linhas.isEmpty() || !cadastros::CabecalhoValido(linhas.first()))
        throw ErroImportacao(QStringLiteral("Leiaute do arquivo inválido.\rFavor verificar!"));
    for (int i = 1; i < linhas.size(); ++i) {
        // linhas[0] is the header, so index i is line i + 1 of the file, while progress counts
        // data lines alone: a file of 4 lines runs from 1 of 3 to 3 of 3.
        linhaAtual_ = i + 1;
        if (progresso_)
            progresso_(i, int(linhas.size()) - 1);
        // A line for which LeRegistro yields no record is passed over.
        if (auto registro = cadastros::LeRegistro(linhas[i]))
            ImportaLinha(*registro);
    }
}

// The record is taken by non-const reference because some of the methods fill in or replace its
// columns before writing. A type without a case here writes nothing and raises no error.
void TImportaCadastros::ImportaLinha(Registro& r)
{
    switch (r.tipo.unicode()) {
    case u'1':
        return ImportaProduto(r);
    case u'2':
        return GravaTabela(QStringLiteral("GRUPROD"), {QStringLiteral("CODGRUPO")}, r);
    case u'3':
        return GravaTabela(QStringLiteral("SUBGRUP"), {QStringLiteral("CODGRUPO"), QStringLiteral("CODSUBGRUPO")}, r);
    case u'4':
        return ImportaComCidade(r, QStringLiteral("CLIENTE"), QStringLiteral("CODCLIENTE"));
    case u'5':
        return ImportaCidade(r);
    case u'6':
        return ImportaEstado(r);
    case u'7':
        return GravaTabela(QStringLiteral("CARTCON"), {QStringLiteral("CODIGO")}, r);
    case u'8':
        return GravaTabela(QStringLiteral("CONDPAG"), {QStringLiteral("CODPRAZO")}, r);
    case u'9':
        return ImportaEstoque(r);
    case u'A':
        return ImportaComSenha(r, QStringLiteral("CADUSUA"), QStringLiteral("USUARIO"));
    case u'B':
        return ImportaComSenha(r, QStringLiteral("CADOPER"), QStringLiteral("CODOPER"));
    case u'C':
        return GravaTabela(QStringLiteral("CADFABR"), {QStringLiteral("CODFABRIC")}, r);
    case u'D':
        return ImportaComCidade(r, QStringLiteral("FORNECE"), QStringLiteral("CODFORNEC"));
    case u'E':
        return ImportaMovimento(r);
    }
}

// Looks the key up, then builds an INSERT or an UPDATE from the columns the record brings; in an
// update, columns the record does not name keep their stored values. For SUBGRUP the filter reads
// "CODGRUPO = :CODGRUPO AND CODSUBGRUPO = :CODSUBGRUPO".
void TImportaCadastros::GravaTabela(const QString& tabela, const QStringList& chaves, const Registro& r)
{
    const QString filtro = Parametros(chaves, QStringLiteral(" AND "), true);
    sql::Consulta existe(conexao_,
                         QStringLiteral("SELECT COUNT(*) AS N FROM ") + tabela + QStringLiteral(" WHERE ") + filtro);
    for (const QString& chave : chaves)
        existe.DefineVariante(chave, r.Coluna(chave));
    existe.Abre();
    const bool novo = existe.CampoPorNome("N").Int64() == 0;
    QStringList colunas;
    // A name that occurs twice in the record is listed once, as SQL refuses a repeated column. Key
    // columns go into an INSERT but not into the SET of an UPDATE, where the filter already fixes
    // them.
    for (const auto& par : r.colunas)
        if (!colunas.contains(par.first) && (novo || !chaves.contains(par.first)))
            colunas << par.first;
    const QString sql =
        novo ? QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(tabela, colunas.join(QStringLiteral(", ")), Parametros(colunas, QStringLiteral(", "), false))
             : QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                   .arg(tabela, Parametros(colunas, QStringLiteral(", "), true), filtro);
    sql::Consulta grava(conexao_, sql);
    // Going by the statement's own parameters binds the written columns and the filter's keys in
    // one pass, for either form.
    for (const QString& nome : grava.NomesParametros())
        grava.DefineVariante(nome, r.Coluna(nome));
    grava.Executa();
}

// The highest code is read from the table once per import and counted up in memory after that:
// with 1234 stored, the calls give 1235, then 1236. A retry in ImportaProduto therefore moves on
// instead of getting the refused code again.
QString TImportaCadastros::ProximoCodigoProduto()
{
    if (!ultimoCodigoProduto_)
        ultimoCodigoProduto_ = MaiorCodigoNumerico(conexao_, QStringLiteral("PRODUTO"), QStringLiteral("CODPROD"));
    return TFuncoesVorpane().FormataNumeroZeros(++*ultimoCodigoProduto_, 6);
}

// Settles the product's code and its fiscal classification before the row is written. A database
// error other than a network failure ends here with a message, and the import goes on with the
// next line.
void TImportaCadastros::ImportaProduto(Registro& r)
{
    const QString referencia = r.Coluna(QStringLiteral("REFERENCIA")).toString();
    // Six zeros mean that the file brings no code: the product is then known by its REFERENCIA,
    // and gets a new code only if no stored product has that reference.
    const bool semCodigo = r.Coluna(QStringLiteral("CODPROD")).toString() == u"000000";
    if (semCodigo) {
        sql::Consulta q(conexao_, QStringLiteral("SELECT FIRST 1 CODPROD FROM PRODUTO WHERE REFERENCIA = :REF"));
        q.DefineTexto(QStringLiteral("REF"), referencia);
        q.Abre();
        r.DefineColuna(QStringLiteral("CODPROD"), q.Eof() ? ProximoCodigoProduto() : q.CampoPorNome("CODPROD").Texto());
    }
    const QString nbm = r.Auxiliar(QStringLiteral("NBM")).toString();
    QString classificacao;
    if (!nbm.isEmpty()) {
        // The classification is looked up, or created when missing, before the product so that its
        // code can go into the product's row.
        classificacao = BuscaClasFisc(nbm);
        if (classificacao.isEmpty())
            classificacao = GravaClasFisc(nbm);
    }
    r.DefineColuna(QStringLiteral("CODCLASFIS"), classificacao);
    for (int tentativa = 1;; ++tentativa) {
        try {
            GravaTabela(QStringLiteral("PRODUTO"), {QStringLiteral("CODPROD")}, r);
            return;
        } catch (const sql::ErroBanco& e) {
            // Passed up to ImportaArquivo, which ends the import: with the connection failing, the
            // lines that follow could not be written either.
            if (e.falhaRede())
                throw;
            // Only a code chosen here may be swapped for another; one that came in the file
            // identifies the product and is reported instead. Tries 1 to 99 may move on to a new
            // code, and a failure of the 100th is shown.
            if (semCodigo && e.chaveDuplicada() && tentativa < kTentativasCodigo) {
                r.DefineColuna(QStringLiteral("CODPROD"), ProximoCodigoProduto());
                continue;
            }
            MostraMensagem(QStringLiteral("Erro ao inserir o produto ")
                               + r.Coluna(QStringLiteral("DESCRICAO")).toString()
                               + QStringLiteral(" durante a importação!\r") + e.mensagem(),
                           mtAlerta, mbOk);
            // Firebird undoes a failed statement by itself, so the lines imported earlier stay in
            // the open transaction.
            return;
        }
    }
}

// An empty result means that no classification has this NBM, and makes ImportaProduto create one.
QString TImportaCadastros::BuscaClasFisc(const QString& nbm)
{
    sql::Consulta q(conexao_, QStringLiteral("SELECT FIRST 1 CODCLASFIS FROM CLASFISC WHERE CODNBM = :NBM"));
    q.DefineTexto(QStringLiteral("NBM"), nbm);
    q.Abre();
    return q.Eof() ? QString() : q.CampoPorNome("CODCLASFIS").Texto();
}

// The highest code is read afresh on each call, which works because a row inserted earlier in this
// transaction is already visible to it: after 41 comes 42, and then 43.
QString TImportaCadastros::GravaClasFisc(const QString& nbm)
{
    const QString codigo = TFuncoesVorpane().FormataNumeroZeros(
        MaiorCodigoNumerico(conexao_, QStringLiteral("CLASFISC"), QStringLiteral("CODCLASFIS")) + 1, 3);
    sql::Consulta q(conexao_, QStringLiteral("INSERT INTO CLASFISC (CODCLASFIS, CODNBM, ALIQIPI, PISCONFRETIDO, "
                                             "CODIGONCM) VALUES (:COD, :NBM, 0, '1', '')"));
    q.DefineTexto(QStringLiteral("COD"), codigo);
    q.DefineTexto(QStringLiteral("NBM"), nbm);
    q.Executa();
    return codigo;
}

void TImportaCadastros::ImportaComCidade(Registro& r, const QString& tabela, const QString& chave)
{
    // Five zeros mean that the city comes by name and state instead of by code. GravaCidade then
    // finds or creates it and returns the code to store.
    if (r.Coluna(QStringLiteral("CODCIDADE")).toString() == u"00000") {
        const QString codigo = GravaCidade(QString(), r.Auxiliar(QStringLiteral("CIDADE")).toString().trimmed(),
                                           r.Coluna(QStringLiteral("ESTADO")).toString().trimmed());
        // More than one column may begin with CODCIDADE, and each of them gets the code found, so
        // the values are replaced directly in the list.
        for (auto& [coluna, valor] : r.colunas)
            if (coluna.startsWith(u"CODCIDADE"))
                valor = codigo;
    }
    GravaTabela(tabela, {chave}, r);
}

void TImportaCadastros::ImportaCidade(const Registro& r)
{
    GravaCidade(r.Auxiliar(QStringLiteral("CODIGO")).toString(), r.Auxiliar(QStringLiteral("CIDADE")).toString(),
                r.Auxiliar(QStringLiteral("ESTADO")).toString());
}

// A given code is used as it is; without one, the city is sought by name and state, and failing
// that gets the highest code plus one. The row is then written in each case, so an existing city
// has its name and state updated. Returns the code used.
QString TImportaCadastros::GravaCidade(const QString& codigo, const QString& nome, const QString& estado)
{
    QString cidade = codigo;
    if (cidade.trimmed().isEmpty())
        cidade = BuscaCodigoCidade(estado, nome);
    if (cidade.trimmed().isEmpty())
        cidade = TFuncoesVorpane().FormataNumeroZeros(
            MaiorCodigoNumerico(conexao_, QStringLiteral("CIDADES"), QStringLiteral("CODCIDADE")) + 1, 5);
    // The check protects a state already stored: GravaEstado updates on an existing key and would
    // set its ALIQICM to 0. A new state starts at 0 until a state record brings its rate.
    if (!ExisteEstado(estado))
        GravaEstado(estado, 0);
    // Only these three columns are named, so GravaTabela leaves the others of an existing city
    // alone.
    Registro linha;
    linha.colunas = {
        {QStringLiteral("CODCIDADE"), cidade}, {QStringLiteral("CIDADE"), nome}, {QStringLiteral("ESTADO"), estado}};
    GravaTabela(QStringLiteral("CIDADES"), {QStringLiteral("CODCIDADE")}, linha);
    return cidade;
}

// The state is part of the search because cities in different states can share a name.
QString TImportaCadastros::BuscaCodigoCidade(const QString& estado, const QString& nome)
{
    sql::Consulta q(conexao_,
                    QStringLiteral("SELECT FIRST 1 CODCIDADE FROM CIDADES WHERE CIDADE = :NOME AND ESTADO = :UF"));
    q.DefineTexto(QStringLiteral("NOME"), nome);
    q.DefineTexto(QStringLiteral("UF"), estado);
    q.Abre();
    return q.Eof() ? QString() : q.CampoPorNome("CODCIDADE").Texto();
}

bool TImportaCadastros::ExisteEstado(const QString& estado)
{
    sql::Consulta q(conexao_, QStringLiteral("SELECT COUNT(*) AS N FROM ESTADOS WHERE ESTADO = :UF"));
    q.DefineTexto(QStringLiteral("UF"), estado);
    q.Abre();
    return q.CampoPorNome("N").Int64() > 0;
}

// Inserts the state or overwrites its rate. ImportaEstado calls it with the rate from the file,
// GravaCidade with 0 and only for a state that does not exist.
void TImportaCadastros::GravaEstado(const QString& estado, double aliquota)
{
    Registro linha;
    linha.colunas = {{QStringLiteral("ESTADO"), estado}, {QStringLiteral("ALIQICM"), aliquota}};
    GravaTabela(QStringLiteral("ESTADOS"), {QStringLiteral("ESTADO")}, linha);
}

void TImportaCadastros::ImportaEstado(const Registro& r)
{
    GravaEstado(r.Coluna(QStringLiteral("ESTADO")).toString(), r.Coluna(QStringLiteral("ALIQICM")).toDouble());
}

// The coded text replaces SENHA in the record itself, so GravaTabela binds that and not what the
// file brought. For a user already stored, the password is overwritten along with the other
// columns.
void TImportaCadastros::ImportaComSenha(Registro& r, const QString& tabela, const QString& chave)
{
    // Scrambled as every stored password is; the plain text is never written or logged.
    r.DefineColuna(QStringLiteral("SENHA"),
                   TFuncoesVorpane().CodificaIni(r.Coluna(QStringLiteral("SENHA")).toString(), 8));
    GravaTabela(tabela, {chave}, r);
}

// Finds the stored product by code or, when the file has six zeros there, by REFERENCIA. With no
// match, ImportaEstoque and ImportaMovimento drop the line without a message.
std::optional<QString> TImportaCadastros::ProdutoDaLinha(const Registro& r)
{
    const QString codigo = r.Auxiliar(QStringLiteral("CODPROD")).toString();
    sql::Consulta q(conexao_, codigo != u"000000"
                                  ? QStringLiteral("SELECT FIRST 1 CODPROD FROM PRODUTO WHERE CODPROD = :CHAVE")
                                  : QStringLiteral("SELECT FIRST 1 CODPROD FROM PRODUTO WHERE REFERENCIA = :CHAVE"));
    q.DefineTexto(QStringLiteral("CHAVE"),
                  codigo != u"000000" ? codigo : r.Auxiliar(QStringLiteral("REFERENCIA")).toString());
    q.Abre();
    if (q.Eof())
        return std::nullopt;
    return q.CampoPorNome("CODPROD").Texto();
}

// Takes the latest movement up to and including the date and applies it to the stock held before
// it. With ESTOQANT 10 and QUANTIDADE 4, type "05" gives 14 and type "54" gives 6. A product
// without movements has 0.
double TImportaCadastros::EstoqueNaData(const QString& codProd, const QDate& data)
{
    sql::Consulta q(conexao_,
                    QStringLiteral("SELECT FIRST 1 TIPOMOV, ESTOQANT, QUANTIDADE FROM MVGERAL WHERE CODEMPRESA = :EMP "
                                   "AND CODPROD = :PROD AND CODGRADE = :GRADE AND DT_MOVIMENTO <= :DATA "
                                   "ORDER BY DT_MOVIMENTO DESC, SEQUENCIA DESC, IDMVGERAL DESC"));
    q.DefineTexto(QStringLiteral("EMP"), empresa_);
    q.DefineTexto(QStringLiteral("PROD"), codProd);
    q.DefineTexto(QStringLiteral("GRADE"), kGrade);
    q.DefineData(QStringLiteral("DATA"), data);
    q.Abre();
    if (q.Eof())
        return 0;
    const double anterior = q.CampoPorNome("ESTOQANT").Double();
    const double quantidade = q.CampoPorNome("QUANTIDADE").Double();
    // Types are two-digit texts, so comparing them as text ranks them as numbers would; those
    // below "50" add to the stock and the rest take from it.
    return q.CampoPorNome("TIPOMOV").Texto() < u"50" ? anterior + quantidade : anterior - quantidade;
}

// Posts one stock movement for the importing company. The quantity is passed without a direction,
// which lies in tipo; operacao is "I" for a new movement and "A" for one already posted under the
// same document.
void TImportaCadastros::GravaMovimento(const QString& codProd, const QDate& data, const QString& tipo,
                                       const QString& documento, double quantidade, double custo, double venda,
                                       const QString& operacao)
{
    sql::Procedimento sp(conexao_, QStringLiteral("PGRAVA_MVGERAL"));
    sp.DefineTexto(QStringLiteral("PCODEMPRESA"), empresa_);
    sp.DefineTexto(QStringLiteral("PCODPROD"), codProd);
    sp.DefineTexto(QStringLiteral("PCODGRADE"), kGrade);
    sp.DefineData(QStringLiteral("PDT_MOVIMENTO"), data);
    sp.DefineTexto(QStringLiteral("PTIPOAGENTE"), QStringLiteral("A"));
    sp.DefineTexto(QStringLiteral("PCODIGOAGENTE"), kAgente);
    sp.DefineTexto(QStringLiteral("PTIPOMOV"), tipo);
    sp.DefineTexto(QStringLiteral("PDOCUMENTO"), documento);
    sp.DefineDouble(QStringLiteral("PQUANTIDADE"), quantidade);
    sp.DefineDouble(QStringLiteral("PPRECOCUSTO"), custo);
    sp.DefineDouble(QStringLiteral("PPRECOVENDA"), venda);
    sp.DefineDouble(QStringLiteral("PPRECOENTRADA"), 0);
    sp.DefineTexto(QStringLiteral("PTURNO"), QString());
    sp.DefineTexto(QStringLiteral("PUNIDADESAIDA"), QString());
    sp.DefineTexto(QStringLiteral("PCONVERTER_QUANT_PRECO"), QStringLiteral("N"));
    sp.DefineTexto(QStringLiteral("PBAIXAR_OUTRO_PRODUTO"), QStringLiteral("N"));
    sp.DefineTexto(QStringLiteral("POPERACAO"), operacao);
    sp.Executa();
}

// Turns a counted quantity into a movement for the difference from the computed stock. With 10 in
// stock and 7 counted, it posts type "52" with 3. If the same count comes again, the stock reads
// 7, the earlier 3 is put back to make 10, and the same "52" with 3 is posted over the first.
void TImportaCadastros::ImportaEstoque(const Registro& r)
{
    const auto produto = ProdutoDaLinha(r);
    if (!produto)
        return;
    const QDate data = r.Auxiliar(QStringLiteral("DATA")).toDate();
    const double contado = r.Auxiliar(QStringLiteral("QUANTIDADE")).toDouble();
    const double custo = r.Auxiliar(QStringLiteral("CUSTO")).toDouble();
    // Built from the day alone, so a second count of that day gets the same document and finds the
    // first one's movements.
    const QString documento = data.toString(QStringLiteral("yyyyMMdd")) + u'A';
    // A count of that day sent before is taken out of the stock it is compared with, so the
    // same count sent twice leaves the stock where the first one put it.
    sql::Consulta anteriores(conexao_,
                             QStringLiteral("SELECT TIPOMOV, QUANTIDADE FROM MVGERAL WHERE CODEMPRESA = :EMP AND "
                                            "CODPROD = :PROD AND CODGRADE = :GRADE AND DT_MOVIMENTO = :DATA AND "
                                            "TIPOAGENTE = 'A' AND CODIGOAGENTE = :AGENTE AND DOCUMENTO = :DOC AND "
                                            "TIPOMOV IN ('02', '52')"));
    anteriores.DefineTexto(QStringLiteral("EMP"), empresa_);
    anteriores.DefineTexto(QStringLiteral("PROD"), *produto);
    anteriores.DefineTexto(QStringLiteral("GRADE"), kGrade);
    anteriores.DefineData(QStringLiteral("DATA"), data);
    anteriores.DefineTexto(QStringLiteral("AGENTE"), kAgente);
    anteriores.DefineTexto(QStringLiteral("DOC"), documento);
    anteriores.Abre();
    // Read before anything is posted below, so the figure still holds the effect of the earlier
    // count that the loop takes out.
    double estoque = EstoqueNaData(*produto, data);
    QStringList tiposPostados;
    for (; !anteriores.Eof(); anteriores.Proximo()) {
        const QString tipo = anteriores.CampoPorNome("TIPOMOV").Texto();
        const double quantidade = anteriores.CampoPorNome("QUANTIDADE").Double();
        // "02" had added to the stock and is subtracted; "52" had taken from it and is added back.
        estoque += tipo == u"02" ? -quantidade : quantidade;
        tiposPostados << tipo;
    }
    // A count equal to the stock falls to "02" and is posted with quantity 0.
    const QString tipo = estoque > contado ? QStringLiteral("52") : QStringLiteral("02");
    // A new count can reverse the direction. If the first posted "52" with 3 on a stock of 10 and
    // the second counts 12, the "52" is set to 0 here and a "02" with 2 is inserted below;
    // otherwise both would count.
    for (const QString& outro : tiposPostados)
        if (outro != tipo)
            GravaMovimento(*produto, data, outro, documento, 0, custo, 0, QStringLiteral("A"));
    // The type already gives the direction, so the quantity goes in without its sign.
    GravaMovimento(*produto, data, tipo, documento, std::fabs(estoque - contado), custo, 0,
                   tiposPostados.contains(tipo) ? QStringLiteral("A") : QStringLiteral("I"));
}

// Records an entry or exit in MVENTSAI, posts it to stock and sets the product's price. MVENTSAI
// also serves as the memory of what was imported: a movement whose key is there is announced and
// skipped.
void TImportaCadastros::ImportaMovimento(const Registro& r)
{
    const auto produto = ProdutoDaLinha(r);
    if (!produto)
        return;
    const QDate data = r.Auxiliar(QStringLiteral("DATA")).toDate();
    const QString letra = r.Auxiliar(QStringLiteral("LETRA")).toString();
    const QString documento = r.Auxiliar(QStringLiteral("DOCUMENTO")).toString();
    // The movement's key, as the look-up and the insert both bind it.
    const auto chave = [&](sql::Consulta& q) {
        q.DefineTexto(QStringLiteral("EMP"), empresa_);
        q.DefineData(QStringLiteral("DATA"), data);
        q.DefineTexto(QStringLiteral("LETRA"), letra);
        q.DefineTexto(QStringLiteral("DOC"), documento);
        q.DefineTexto(QStringLiteral("PROD"), *produto);
        q.DefineTexto(QStringLiteral("GRADE"), kGrade);
    };
    sql::Consulta existe(conexao_, QStringLiteral("SELECT COUNT(*) AS N FROM MVENTSAI WHERE CODEMPRESA = :EMP AND "
                                                  "DT_MOVIMENTO = :DATA AND TIPOMOV = :LETRA AND DOCUMENTO = :DOC AND "
                                                  "CODPROD = :PROD AND CODGRADE = :GRADE"));
    chave(existe);
    existe.Abre();
    if (existe.CampoPorNome("N").Int64() > 0) {
        MostraMensagem(QStringLiteral("Atenção! O produto: ") + *produto + QStringLiteral(" de referência: ")
                           + r.Auxiliar(QStringLiteral("REFERENCIA")).toString()
                           + QStringLiteral(" ja foi importado.\rO mesmo será desconsiderado."),
                       mtInformacao, mbOk);
        // Leaving before any write keeps a repeated movement from changing the stock or the price
        // a second time.
        return;
    }
    const double quantidade = r.Auxiliar(QStringLiteral("QUANTIDADE")).toDouble();
    const double custo = r.Auxiliar(QStringLiteral("CUSTO")).toDouble();
    const double venda = r.Auxiliar(QStringLiteral("VENDA")).toDouble();
    sql::Consulta insere(conexao_, QStringLiteral("INSERT INTO MVENTSAI (CODEMPRESA, DT_MOVIMENTO, TIPOMOV, DOCUMENTO, "
                                                  "CODPROD, CODGRADE, QUANTIDADE, VALORUNIT) VALUES (:EMP, :DATA, "
                                                  ":LETRA, :DOC, :PROD, :GRADE, :QTD, :CUSTO)"));
    chave(insere);
    insere.DefineDouble(QStringLiteral("QTD"), quantidade);
    insere.DefineDouble(QStringLiteral("CUSTO"), custo);
    insere.Executa();
    // "05" and "13" lie below "50", so EstoqueNaData counts E and C as additions; any other letter
    // becomes "54", which is subtracted.
    const QString tipo = letra == u"E"   ? QStringLiteral("05")
                         : letra == u"C" ? QStringLiteral("13")
                                         : QStringLiteral("54");
    GravaMovimento(*produto, data, tipo, documento, quantidade, custo, venda, QStringLiteral("I"));
    // Lines run in file order, so when a product has several movements the sale price of the last
    // one imported is the one that remains.
    sql::Consulta preco(conexao_, QStringLiteral("UPDATE PRODUTO SET PRECO = :PRECO WHERE CODPROD = :PROD"));
    preco.DefineDouble(QStringLiteral("PRECO"), venda);
    preco.DefineTexto(QStringLiteral("PROD"), *produto);
    preco.Executa();
}
