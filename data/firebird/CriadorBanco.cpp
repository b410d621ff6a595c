/*
 * Builds a database from a folder of numbered SQL scripts and hands back an open connection to it.
 * CriaBancoVorpane lists the scripts, creates the database, runs each script over that one
 * connection, then disconnects, turns forced writes on and connects again. Read, split and
 * database errors raised by the scripts become ErroCriacaoBanco, which carries the place, the
 * statement if there is one, and the reason. Once the database exists, such a failure also tries
 * to drop it before the error reaches the caller.
 */
#include "data/firebird/CriadorBanco.h"

#include "data/firebird/Fb.h"
#include "data/firebird/ScriptSql.h"
#include "platform/BaseFolder.h"
#include "platform/CodePage.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

#include <ibase.h>

namespace sql {
namespace {

QString LeArquivo(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroCriacaoBanco(arquivo, QString(), f.errorString());
    // The scripts are kept as UTF-8; the layer sends every statement as WIN1252.
    return QString::fromUtf8(f.readAll());
}

std::vector<ComandoScript> Comandos(const QString& arquivo)
{
    try {
        return DivideScript(LeArquivo(arquivo));
    } catch (const ErroScript& e) {
        throw ErroCriacaoBanco(arquivo, QString(), QString::fromUtf8(e.what()));
    }
}

// Stops at the first statement that fails; the ones before it stay in effect unless the caller
// opened a transaction around the call. The line in the error is the one DivideScript recorded for
// the statement.
void ExecutaComandos(Conexao& con, const QString& arquivo, const std::vector<ComandoScript>& comandos)
{
    for (const ComandoScript& c : comandos) {
        try {
            con.ExecutaDireto(c.sql);
        } catch (const ErroBanco& e) {
            throw ErroCriacaoBanco(QStringLiteral("%1, linha %2").arg(arquivo).arg(c.linha), c.sql, e.mensagem());
        }
    }
}

// Turns forced writes on in the database header: an attachment whose parameters carry
// isc_dpb_force_write sets the mode, as gfix does. Building with it off first saves a disk
// flush per statement (minutes of waiting on a slow disk).
void LigaEscritaSincrona(const ParametrosConexao& p)
{
    const bool remoto = CaminhoRemoto(p.caminho);
    const QByteArray nome = (remoto ? p.caminho : plataforma::MapeiaCaminho(p.caminho)).toUtf8();
    try {
        fb::Xpb dpb(Firebird::IXpbBuilder::DPB);
        dpb.texto(isc_dpb_user_name, plataforma::ParaCp1252(p.usuario));
        dpb.texto(isc_dpb_password, plataforma::ParaCp1252(p.senha));
        // nome was encoded as UTF-8 above, and this tag tells Firebird to read it so.
        dpb.tag(isc_dpb_utf8_filename);
        dpb.texto(isc_dpb_config, remoto ? "Providers=Remote" : "Providers=Engine12");
        dpb.inteiro(isc_dpb_force_write, 1);
        fb::Dono<Firebird::IAttachment> att = fb::Anexa(nome, dpb);
        fb::Status st;
        att.Encerra([&](Firebird::IAttachment* a) { a->detach(&st); });
    } catch (const Firebird::FbException& e) {
        throw fb::Erro(e);
    }
}

// A half-made database would be taken for a good one by the next run: drop it.
void RemoveBancoIncompleto(const ParametrosConexao& p, std::unique_ptr<Conexao> con)
{
    try {
        // When the failure came after CriaBancoVorpane disconnected, con is set but closed, so a
        // new connection is opened for the drop. An ErroBanco here is only logged, because the
        // caller is about to raise the error that stopped the creation.
        if (!con || !con->Conectada())
            con = Conexao::Conecta(p);
        con->RemoveBanco();
    } catch (const ErroBanco& e) {
        qWarning().noquote() << "Banco incompleto não removido:" << p.caminho << e.mensagem();
    }
}

} // namespace

ErroCriacaoBanco::ErroCriacaoBanco(const QString& arquivo, const QString& comando, const QString& motivo)
    : std::runtime_error(QStringLiteral("Falha ao criar o banco de dados em %1:\n%2%3")
                             .arg(arquivo, comando.isEmpty() ? QString() : comando + QLatin1Char('\n'), motivo)
                             .toStdString()),
      arquivo_(arquivo), comando_(comando), motivo_(motivo)
{
}

// The order is that of text, not of numbers: "02_b.sql" comes before "10_c.sql", but "2_b.sql"
// would come after it, so prefixes need equal width. The demo script has no leading digits and is
// left out.
QStringList ArquivosSchema(const QString& pastaSchema)
{
    static const QRegularExpression numerado(QStringLiteral("^\\d+_.*\\.sql$"),
                                             QRegularExpression::CaseInsensitiveOption);
    QStringList r;
    const QDir dir(pastaSchema);
    for (const QString& nome : dir.entryList(QDir::Files, QDir::Name))
        if (numerado.match(nome).hasMatch())
            r << dir.filePath(nome);
    if (r.isEmpty())
        throw ErroCriacaoBanco(pastaSchema, QString(), QStringLiteral("Nenhum arquivo de schema na pasta."));
    return r;
}

void ExecutaArquivoSql(Conexao& con, const QString& arquivo, bool emUmaTransacao)
{
    // The whole script is split before anything runs, so one that cannot be read or split executes
    // no statement.
    const std::vector<ComandoScript> comandos = Comandos(arquivo);
    if (!emUmaTransacao) {
        ExecutaComandos(con, arquivo, comandos);
        return;
    }
    con.IniciaTransacao();
    try {
        ExecutaComandos(con, arquivo, comandos);
        con.ConfirmaTransacao();
    } catch (...) {
        con.DesfazTransacao();
        throw;
    }
}

void CarregaDadosDemo(Conexao& con, const QString& pastaSchema)
{
    ExecutaArquivoSql(con, QDir(pastaSchema).filePath(kArquivoDadosDemo), true);
}

std::unique_ptr<Conexao> CriaBancoVorpane(const ParametrosConexao& p, const QString& pastaSchema, bool comDadosDemo)
{
    // Listed before the database is created, so a folder without scripts raises while there is
    // nothing to drop.
    const QStringList arquivos = ArquivosSchema(pastaSchema);
    std::unique_ptr<Conexao> con;
    try {
        // Kept out of the try below: RemoveBancoIncompleto would connect to whatever database is
        // at that path and drop it, even one this run did not make.
        con = Conexao::CriaBanco(p, false);
    } catch (const ErroBanco& e) {
        throw ErroCriacaoBanco(p.caminho, QString(), e.mensagem());
    }
    try {
        for (const QString& arquivo : arquivos)
            ExecutaArquivoSql(*con, arquivo, false);
        if (comDadosDemo)
            CarregaDadosDemo(*con, pastaSchema);
        con->Desconecta();
        LigaEscritaSincrona(p);
        return Conexao::Conecta(p);
    } catch (const ErroCriacaoBanco&) {
        RemoveBancoIncompleto(p, std::move(con));
        throw;
    } catch (const ErroBanco& e) {
        RemoveBancoIncompleto(p, std::move(con));
        throw ErroCriacaoBanco(p.caminho, QString(), e.mensagem());
    }
}

} // namespace sql
