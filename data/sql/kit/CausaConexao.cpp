/*
 * Explains a failed attach by looking where the path points: a blank path leads to the settings
 * file, a server path to the engine's network codes, a local path to the lock folder and the
 * database file. CausaFalhaConexao picks the branch; a branch that finds nothing returns empty
 * text, and then login, shutdown and at last the engine's own message are tried. CausaChavesPdv
 * stands apart and judges two settings values without any connection.
 */
#include "data/sql/kit/CausaConexao.h"

#include "data/firebird/CausaErro.h"
#include "data/firebird/PastaBloqueio.h"

#include "platform/BaseFolder.h"
#include "platform/CodePage.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

#include <ibase.h>

namespace sql {
namespace {

// Searches the whole status vector, since the engine often puts the telling code after a general
// one.
bool Tem(const ErroBanco& erro, std::initializer_list<qint64> codigos)
{
    for (const qint64 c : codigos) {
        if (erro.vetorStatus().contains(c))
            return true;
    }
    return false;
}

// "host/port:path" or "host:path"; the port is the engine's default when not given.
QRegularExpressionMatch PartesServidor(const QString& caminho)
{
    // Group 1 is the host and group 2 the port: "srv/3051:/dados/loja.fdb" gives "srv" and "3051".
    // A bracketed host is taken whole, so the colons of an IPv6 address do not end it. A drive
    // letter such as "C:" would match as a host, so only paths already known to be remote may come
    // here.
    static const QRegularExpression partes(QStringLiteral("^(?:inet[46]?://)?(\\[[^\\]]+\\]|[^/:]+)(?:/([^:]+))?:"),
                                           QRegularExpression::CaseInsensitiveOption);
    return partes.match(caminho);
}

QString Servidor(const QString& caminho)
{
    const QRegularExpressionMatch m = PartesServidor(caminho);
    // A path the pattern cannot split is shown whole, so the message still names something.
    if (!m.hasMatch())
        return caminho;
    const QString porta = m.captured(2).isEmpty() ? QStringLiteral("3050") : m.captured(2);
    return QStringLiteral("%1, porta %2").arg(m.captured(1), porta);
}

// No path at all: most often the settings file itself is what is wrong.
QString CausaSemCaminho()
{
    const QString ini = plataforma::CaminhoBase(QStringLiteral("VorpaneECF.Ini"));
    const QFileInfo info(ini);
    if (!info.exists())
        return QStringLiteral("O arquivo de configuração %1 não existe.").arg(ini);
    QFile f(ini);
    if (!info.isFile() || !f.open(QIODevice::ReadOnly))
        return QStringLiteral("O arquivo de configuração %1 não pode ser lido.").arg(ini);
    // Two bytes are enough to tell an empty file from one that opens with a UTF-16 byte order
    // mark, in either byte order.
    const QByteArray inicio = f.read(2);
    if (inicio.isEmpty())
        return QStringLiteral("O arquivo de configuração %1 está vazio.").arg(ini);
    if (inicio == "\xFF\xFE" || inicio == "\xFE\xFF")
        return QStringLiteral("O arquivo de configuração %1 está em UTF-16; deve estar em ANSI (Windows-1252).")
            .arg(ini);
    return QStringLiteral("O caminho do banco de dados ([CONEXAO] CAMINHO) não está configurado em %1.").arg(ini);
}

QString CausaRemota(const ErroBanco& erro, const QString& caminho)
{
    if (erro.semResposta()) // the attach named the server and the time waited
        return erro.mensagem();
    // A name that does not resolve is no server refusing: the setting or the network is wrong.
    if (Tem(erro, {isc_net_lookup_err, isc_host_unknown}))
        return QStringLiteral("O nome do servidor do banco de dados \"%1\" não foi encontrado; verifique o nome em "
                              "[CONEXAO] CAMINHO e a rede.")
            .arg(PartesServidor(caminho).captured(1));
    // The lookup test above must come first: a name that does not resolve can also carry
    // isc_network_error, and would be reported here as a server that refused.
    if (Tem(erro, {isc_network_error, isc_net_connect_err, isc_net_lookup_err, isc_net_read_err, isc_conn_lost,
                   isc_connect_reject}))
        return QStringLiteral("O servidor do banco de dados (%1) recusou a conexão ou não respondeu.")
            .arg(Servidor(caminho));
    return {};
}

QString CausaLocal(const ErroBanco& erro, const QString& caminho)
{
    // Asked before the file is examined, so a problem with the lock space is reported even when
    // the file has one too.
    if (const QString falta = FaltaEspacoBloqueio(); !falta.isEmpty())
        return falta;
    // The mapped path is the one tested and the one shown, which may differ from the text in the
    // settings.
    const QFileInfo arquivo(plataforma::MapeiaCaminho(caminho));
    if (!arquivo.exists())
        return QStringLiteral("O arquivo do banco de dados %1 não existe.").arg(arquivo.filePath());
    if (!arquivo.isFile())
        return QStringLiteral("%1 não é um arquivo.").arg(arquivo.filePath());
    // The file's own permission is tested too, so a read-only file is named even when the engine
    // reported another code.
    if (Tem(erro, {isc_read_only_database}) || !arquivo.isWritable())
        return QStringLiteral("O arquivo do banco de dados %1 é somente leitura.").arg(arquivo.filePath());
    // A file of zero bytes exists and may be writable, so it passes the tests above and needs its
    // own check here.
    if (Tem(erro, {isc_bad_db_format, isc_wrong_ods}) || arquivo.size() == 0)
        return QStringLiteral("O arquivo %1 não é um banco de dados válido ou está danificado.")
            .arg(arquivo.filePath());
    // The engine names the page it found wrong, or the system's error: for support, on a
    // line of its own after the cause.
    if (const QString causa = CausaDoErro(erro, arquivo.filePath()); !causa.isEmpty())
        return erro.mensagem().startsWith(causa) ? erro.mensagem() : causa + QLatin1Char('\r') + erro.mensagem();
    // These general I/O codes come last, because they would hide the more exact causes above.
    if (Tem(erro, {isc_io_error, isc_io_open_err, isc_io_read_err, isc_io_access_err}))
        return QStringLiteral("O arquivo do banco de dados %1 não pôde ser lido.").arg(arquivo.filePath());
    return {};
}

} // namespace

QString CausaFalhaConexao(const ErroBanco& erro, const QString& caminho)
{
    if (caminho.trimmed().isEmpty())
        return CausaSemCaminho();
    // The branch's finding wins over the codes below: with a read-only local file, a refused
    // password is not mentioned.
    QString causa = CaminhoRemoto(caminho) ? CausaRemota(erro, caminho) : CausaLocal(erro, caminho);
    if (causa.isEmpty() && Tem(erro, {isc_login}))
        causa = QStringLiteral("O usuário ou a senha do banco de dados foram recusados.");
    if (causa.isEmpty() && Tem(erro, {isc_shutdown}))
        causa = QStringLiteral("O banco de dados está desligado para manutenção.");
    if (causa.isEmpty())
        causa = QStringLiteral("Resposta do banco de dados: ") + erro.mensagem();
    return causa;
}

// The widths of CodEmpresa and of the long PDV (zero-filled to 4) in every table.
constexpr qsizetype kLarguraEmpresa = 2;
constexpr qsizetype kLarguraPdv = 4;

// Returns the first problem found, the company code before the PDV.
QString CausaChavesPdv(const QString& codEmpresa, const QString& pdv)
{
    const QString empresa = QStringLiteral("O código da empresa ([LOCALCONFIG] CODEMPRESA) \"%1\" ").arg(codEmpresa);
    if (codEmpresa.size() > kLarguraEmpresa)
        return empresa
               + QStringLiteral("tem %1 caracteres; o banco de dados guarda no máximo %2.")
                     .arg(codEmpresa.size())
                     .arg(kLarguraEmpresa);
    try {
        // The converted text is dropped; only the exception matters, which tells that a character
        // has no place in Windows-1252.
        plataforma::ParaCp1252(codEmpresa);
    } catch (const plataforma::ErroCodePage&) {
        return empresa + QStringLiteral("tem caracteres que o banco de dados não aceita.");
    }
    static const QRegularExpression numero(QStringLiteral("^[0-9]+$"));
    // The pattern wants at least one digit, so an empty PDV is refused too: "12" passes, "12a" and
    // "00123" do not.
    if (pdv.size() > kLarguraPdv || !numero.match(pdv).hasMatch())
        return QStringLiteral("O número do PDV ([LOCALCONFIG] PDV) \"%1\" não é um número de até %2 dígitos.")
            .arg(pdv)
            .arg(kLarguraPdv);
    return {};
}

} // namespace sql
