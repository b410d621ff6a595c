// Search grids: the product and customer searches and their columns. Every model of an
// operation belongs to the module and is replaced at its next call, so a dialog that
// searches again never leaves the previous result behind.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/LogPassos.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "data/firebird/CursorPesquisa.h"
#include "data/firebird/DataSetPesquisa.h"
#include "data/firebird/Transacao.h"
#include "data/sql/kit/ColunasTabela.h"
#include "data/sql/kit/ModuloComum.h"
#include "platform/BaseFolder.h"
#include "platform/WinIniFile.h"

#include <QtCore/QFileInfo>

namespace {

const QChar kSemPesquisa(255); // the dialogs' "bind the grid, search nothing"
constexpr int kMaxTexto = 50;

// Read straight from the file at every search, as the search always has; the file is
// parsed again only when it changed (the module runs on the user-interface thread only).
QString TruncarRedDoArquivo()
{
    struct Lido {
        QString caminho;
        bool existe = false;
        QDateTime modificado;
        qint64 tamanho = -1;
        QString valor;
    };
    static Lido lido;
    const QString caminho = plataforma::CaminhoBase(QStringLiteral("VorpaneECF.Ini"));
    const QFileInfo info(caminho);
    if (lido.caminho == caminho && lido.existe == info.exists() && lido.modificado == info.lastModified()
        && lido.tamanho == info.size())
        return lido.valor;
    lido = {caminho, info.exists(), info.lastModified(), info.size(),
            plataforma::WinIniFile(caminho).ReadString(QStringLiteral("LOCALCONFIG"), QStringLiteral("TRUNCARRED"),
                                                       QString())};
    return lido.valor;
}

// A read-only transaction on the connection, begun as any read is (an attachment the server
// dropped meanwhile is made again); null when the database cannot be reached, so the search's
// cursor reports that as it always has.
std::unique_ptr<sql::Transacao> TransacaoDeLeitura(TConexaoSql& con)
{
    try {
        return con.IniciaLeitura();
    } catch (const sql::ErroBanco&) {
        return nullptr;
    }
}

bool TemCuringa(const QString& texto)
{
    return texto.contains(u'%') || texto.contains(u'_');
}

QList<TColunaGrade> ColunasDeCampos(const QString& campos)
{
    QList<TColunaGrade> r;
    for (const QString& token : TokensCampos(campos))
        if (!token.trimmed().isEmpty())
            r.append({token, token});
    return r;
}

} // namespace

TDataSetPesquisa& TDmFireBird::NovaPesquisa(const QString& operacao)
{
    auto& lugar = pesquisas_[operacao];
    lugar = CriaDataSetPesquisa();
    return *lugar;
}

TDataSetPesquisa& TDmFireBird::AbrePesquisa(const QString& operacao, const QString& sql)
{
    TDataSetPesquisa& ds = NovaPesquisa(operacao);
    ds.DefineComando(sql);
    return ds;
}

TDataSetPesquisa* TDmFireBird::PesquisaAberta(const QString& operacao) const
{
    auto achado = pesquisas_.find(operacao);
    return achado != pesquisas_.end() && achado->second->Ativo() ? achado->second.get() : nullptr;
}

const QStringList& TDmFireBird::ColunasTabela(const QString& tabela)
{
    const auto chave = std::make_pair(&ConexaoTrabalho(), tabela.toUpper());
    auto achado = colunasTabela_.find(chave);
    if (achado != colunasTabela_.end())
        return achado->second;
    return colunasTabela_.emplace(chave, sql::ColunasTabela(ConexaoTrabalho(), chave.second)).first->second;
}

// Every search reads the configuration, so a change the back office makes shows at the
// next search; read-only, so its transaction writes nothing when it ends. The product
// search also reads, in the same statement, the tax codes whose row marks them exempt
// (one row per code), so its page needs no look into CST per product.
TDmFireBird::ConfPesquisa TDmFireBird::LeConfPesquisa(const QString& tabela, std::unique_ptr<sql::Transacao>* transacao,
                                                      bool comCstIsentos)
{
    auto q = CriaQuery(
        comCstIsentos ? QStringLiteral("select c.Campos, c.SomenteFilialAtiva, s.CodTribut from RDB$DATABASE "
                                       "left join ConfPesquisa c on c.Tabela = :PTabela "
                                       "left join Cst s on s.IsentoOutras = '0'")
                      : QStringLiteral("select Campos, SomenteFilialAtiva from ConfPesquisa where Tabela = :PTabela"));
    q->DefineTexto(QStringLiteral("PTabela"), tabela);
    auto cursor = transacao ? q->AbreCursor(std::move(*transacao)) : q->AbreCursor();
    const bool achou = cursor->Busca(1) > 0;
    ConfPesquisa r =
        achou ? ConfPesquisa{cursor->CampoEm(0, 0).Texto(), cursor->CampoEm(0, 1).Texto(), {}} : ConfPesquisa{};
    if (comCstIsentos) {
        cursor->BuscaTudo();
        QStringList codigos;
        for (int i = 0; i < cursor->NumLinhas(); ++i)
            if (const sql::Campo c = cursor->CampoEm(i, 2); !c.Nulo())
                codigos << c.Texto();
        r.cstIsentos = std::move(codigos);
    }
    if (transacao)
        *transacao = cursor->DevolveTransacao();
    return r;
}

TSelectProdutos TDmFireBird::SelectProdutos(bool textoComCuringa, std::unique_ptr<sql::Transacao>* transacao)
{
    const ConfPesquisa conf = LeConfPesquisa(QStringLiteral("COMBOPRODUTO"), transacao, true);
    const TParamsEcf& p = Params();
    TEntradaSelectProdutos e;
    e.campos = conf.campos;
    e.somenteFilialAtiva = conf.somenteFilialAtiva;
    e.codEmpresaProd = p.ParaCad.codempresaprod;
    e.precoPorFilial = p.ParaFat.PrecoPorFilial;
    e.empresa = p.LocalConfig.CODEMPRESA;
    if (TZuvImp* impressora = ImpressoraFiscal())
        e.dataMovimento = impressora->DataMovimento();
    e.truncarRed = TruncarRedDoArquivo();
    e.colunasProduto = ColunasTabela(QStringLiteral("PRODUTO"));
    e.textoComCuringa = textoComCuringa;
    e.cstIsentos = conf.cstIsentos;
    TSelectProdutos r = MontaSelectProdutos(e);
    for (const QString& token : r.recusados)
        EscreveLog(QStringLiteral("Pesquisa de produtos: coluna desconhecida ignorada: %1").arg(token));
    return r;
}

QAbstractItemModel* TDmFireBird::PesquisaProdutosPor(const QString& operacao, const QString& texto)
{
    TDataSetPesquisa& ds = NovaPesquisa(operacao);
    if (texto == kSemPesquisa)
        return &ds;
    const QString busca = texto.left(kMaxTexto);
    // The configuration and the rows it selects are read in one transaction.
    std::unique_ptr<sql::Transacao> transacao = TransacaoDeLeitura(ConexaoTrabalho());
    const TSelectProdutos select = SelectProdutos(TemCuringa(busca), transacao ? &transacao : nullptr);
    sql::Consulta& q = ds.DefineComando(select.sql);
    select.Vincula(q);
    q.DefineTexto(QStringLiteral("PDESCRICAO"), busca);
    ds.Abre(std::move(transacao));
    return &ds;
}

QAbstractItemModel* TDmFireBird::PesquisaProdutos(const QString& texto)
{
    return PesquisaProdutosPor(QStringLiteral("PesquisaProdutos"), texto);
}

QAbstractItemModel* TDmFireBird::PesquisaProdutosCodigo(const QString& texto)
{
    return PesquisaProdutosPor(QStringLiteral("PesquisaProdutosCodigo"), texto);
}

QList<TColunaGrade> TDmFireBird::MontaColunasPesqProduto()
{
    QString campos = LeConfPesquisa(QStringLiteral("COMBOPRODUTO")).campos;
    if (campos.trimmed().isEmpty())
        campos = QStringLiteral("CODPROD#");
    QList<TColunaGrade> r = ColunasDeCampos(campos);
    r.append({QStringLiteral("IPPT"), QStringLiteral("IPPT")});
    r.append({QStringLiteral("IAT"), QStringLiteral("IAT")});
    r.append({QStringLiteral("Situacao"), QStringLiteral("Situação Tributaria")});
    return r;
}

QList<TColunaGrade> TDmFireBird::MontaColunasPesqCliente()
{
    QString campos = LeConfPesquisa(QStringLiteral("CLIENTE")).campos;
    if (campos.trimmed().isEmpty())
        campos = QStringLiteral("CODCLIENTE#NOME#CIDADE#NOMEFANTASIA#FONE#CGCCPF#");
    return ColunasDeCampos(campos);
}

// The shop's column list is checked against the real columns of CLIENTE: a name that is
// not one is left out (and logged), since it would otherwise be written into the statement.
QString TDmFireBird::MontaSelectClientes()
{
    QString campos = LeConfPesquisa(QStringLiteral("CLIENTE")).campos;
    if (campos.trimmed().isEmpty())
        campos = QStringLiteral("CODCLIENTE#NOME#CIDADE#NOMEFANTASIA#FONE#CGCCPF#");
    if (!campos.endsWith(u'#'))
        campos += u'#';
    QStringList nomes;
    const QStringList& colunas = ColunasTabela(QStringLiteral("CLIENTE"));
    for (const QString& token : TokensCampos(campos)) {
        const QString nome = token.trimmed().toUpper();
        if (nome.isEmpty() || nomes.contains(nome))
            continue;
        if (nome != u"CIDADE" && !colunas.contains(nome)) {
            EscreveLog(QStringLiteral("Pesquisa de clientes: coluna desconhecida ignorada: %1").arg(token));
            continue;
        }
        nomes << nome;
    }
    if (!nomes.contains(u"CODCLIENTE"))
        nomes << QStringLiteral("CODCLIENTE");
    QStringList linhas;
    for (const QString& nome : nomes)
        linhas << (nome == u"CIDADE" ? QStringLiteral("CIDADES.CIDADE") : QStringLiteral("CLIENTE.") + nome);
    QString sql = QStringLiteral("Select ") + linhas.join(QStringLiteral(",\n")) + QStringLiteral("\nFROM CLIENTE");
    if (nomes.contains(u"CIDADE"))
        sql += QStringLiteral("\nINNER JOIN CIDADES ON CLIENTE.CODCIDADE = CIDADES.CODCIDADE");
    return sql;
}

QAbstractItemModel* TDmFireBird::PesquisaClientes(const TColunaCliente& coluna, const QString& texto)
{
    TDataSetPesquisa& ds = NovaPesquisa(QStringLiteral("PesquisaClientes"));
    if (texto == kSemPesquisa)
        return &ds;
    QString sql = MontaSelectClientes();
    QString onde = QStringLiteral("CLIENTE.") + coluna.Texto();
    if (coluna.Texto() == u"CIDADE") {
        onde = QStringLiteral("CIDADES.CIDADE");
        if (!sql.contains(u"INNER JOIN CIDADES"))
            sql += QStringLiteral("\nINNER JOIN CIDADES ON CLIENTE.CODCIDADE = CIDADES.CODCIDADE");
    } else if (!ColunasTabela(QStringLiteral("CLIENTE")).contains(coluna.Texto())) {
        throw sql::ErroBanco(QStringLiteral("Coluna de pesquisa inválida: %1").arg(coluna.Texto()));
    }
    ds.DefineComando(sql + QStringLiteral(" Where ") + onde
                     + QStringLiteral(" Like :PNome || '%' Order By CLIENTE.Nome "))
        .DefineTexto(QStringLiteral("PNome"), texto.left(kMaxTexto));
    ds.Abre();
    return &ds;
}
