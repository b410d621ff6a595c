/*
 * Opens the back office tables at start and gives the other classes one place to find, insert,
 * change and delete their rows. Create runs in a fixed order: terminal number, folder, the tables
 * that need no settings, filters and settings, the tables that depend on settings, the choice of
 * sale tables, the journal. A failure in the steps up to the second opening shows a message and
 * ends the program. Later writes go through IncluiRegistro, AlteraRegistro and ExcluiRegistro,
 * which act on or move the table's shared cursor, so callers must position it first and not assume
 * it stays put.
 */
#include "data/exchange/uDmDBF.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "data/dbf/ErroTabela.h"
#include "data/exchange/ConjuntoTabelas.h"
#include "data/exchange/FiltrosTabelas.h"
#include "data/exchange/IdentidadePdv.h"
#include "data/exchange/ModeloTabelaDbf.h"
#include "data/exchange/NaCamada.h"
#include "data/exchange/TabelaAberta.h"
#include "platform/BaseFolder.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace {

const QString MotivoConexao = QStringLiteral("Não consegui efetuar conexão com o banco principal\rMotivo: ");

} // namespace

TDmDBF::TDmDBF() = default;

TDmDBF::~TDmDBF() = default;

void TDmDBF::Create()
{
    TDmPdvFisc::Create();
    TParamsEcf& params = *ParamsEcf();
    const std::optional<int> pdv = NumeroPdvValido(params.LocalConfig.PDV);
    if (!pdv) {
        MostraMensagem(MensagemPdvInvalido(params.LocalConfig.PDV), mtErro, mbOk);
        TerminaAplicacao();
        return;
    }
    pdv_ = *pdv;
    // Each step needs the one before: after a failure the program is ending, and a table
    // opened or a setting read then would only add messages to the one that matters.
    if (!Conecta() || !AbreConjunto(false))
        return;
    // Both calls need tables from the first opening, and the second opening needs the settings
    // loaded here.
    try {
        AplicaFiltros();
        CarregaParametros(params);
    } catch (const std::exception& e) {
        MostraMensagem(QString::fromStdString(e.what()), mtErro, mbOk);
        TerminaAplicacao();
        return;
    }
    if (!AbreConjunto(true))
        return;
    EscolheTabelasVenda();
    AbreJornal();
}

bool TDmDBF::Conecta()
{
    TParamConexao& conexao = ParamsEcf()->Conexao;
    // File names are joined to the folder by plain concatenation, so it must end in a backslash.
    // As `conexao` is a reference, the completed path also stays in the settings.
    if (!conexao.CAMINHO.isEmpty() && !conexao.CAMINHO.endsWith(u'\\'))
        conexao.CAMINHO += u'\\';
    raiz_ = conexao.CAMINHO;
    QString motivo;
    if (ParamsEcf()->LocalConfig.UTILIZA_ADS) {
        motivo = QStringLiteral("Servidor remoto de tabelas (UTILIZA_ADS = SIM) não suportado; "
                                "use UTILIZA_ADS = NAO com a pasta das tabelas acessível.");
    } else if (raiz_.isEmpty()) {
        motivo = QStringLiteral("pasta das tabelas não informada em [CONEXAO] CAMINHO");
    } else {
        // The configured path is kept for messages and joins; only its mapped form is used to look
        // at this computer's disk.
        raizLocal_ = plataforma::MapeiaCaminho(raiz_);
        const QFileInfo pasta(raizLocal_);
        if (!pasta.isDir() || !pasta.isReadable())
            motivo = QStringLiteral("pasta das tabelas %1 não encontrada ou sem acesso (neste computador %2).\rAponte "
                                    "[CONEXAO] CAMINHO no VorpaneECF.Ini para a pasta das tabelas da retaguarda.")
                         .arg(raiz_, QDir::cleanPath(raizLocal_));
    }
    if (motivo.isEmpty())
        return true;
    MostraMensagem(MotivoConexao + motivo, mtErro, mbOk);
    TerminaAplicacao();
    return false;
}

// The options refer back to this module through `this` and `jornal_`, so they may not be used
// after it is gone.
dbf::OpcoesTabela TDmDBF::Opcoes()
{
    dbf::OpcoesTabela opcoes;
    // A station that holds a record longer than this is taken as gone: the write fails
    // with the lock's message instead of holding the till for ever.
    opcoes.espera.limite = std::chrono::seconds(10);
    opcoes.espera.entreTentativas = [this] { espera_.EntreTentativas(); };
    opcoes.diario = &jornal_;
    opcoes.hoje = [] { return Relogio().Hoje(); };
    return opcoes;
}

// A table missing from the folder the settings name (at a first start: no table set there
// yet) says where it was looked for and what to do.
QString TDmDBF::MotivoTabelaAusente(const QString& local) const
{
    return QStringLiteral("o arquivo %1 não existe.\rA pasta das tabelas, [CONEXAO] CAMINHO no VorpaneECF.Ini (%2, "
                          "neste computador %3), deve ter as tabelas da retaguarda: aponte CAMINHO para a pasta "
                          "delas, copie-as para lá ou crie lá um link simbólico para ela.")
        .arg(local, raiz_, QDir::cleanPath(raizLocal_));
}

// Index files are numbered from 1: two indexes of Produto are Produto1.NTX and Produto2.NTX, in
// the table's folder. The returned reference stays valid when more tables are opened, because the
// list holds pointers. Table errors are raised again as ErroBancoDados, the type AbreConjunto
// catches.
TTabelaAberta& TDmDBF::AbreTabela(const QString& nome, const QString& pasta, int indices)
{
    const QString arquivo = raiz_ + pasta + nome + QStringLiteral(".DBF");
    const QString local = plataforma::MapeiaCaminho(arquivo);
    if (!QFileInfo::exists(local))
        throw ErroBancoDados(QStringLiteral("Erro ao abrir tabela ") + arquivo + QStringLiteral("\rMotivo: ")
                             + MotivoTabelaAusente(local));
    try {
        QStringList ntx;
        for (int i = 1; i <= indices; ++i)
            ntx.append(plataforma::MapeiaCaminho(raiz_ + pasta + TagIndice(nome, i) + QStringLiteral(".NTX")));
        tabelas_.push_back(std::make_unique<TTabelaAberta>(nome, local, ntx, Opcoes()));
    } catch (const dbf::ErroTabela& e) {
        throw ErroBancoDados(QStringLiteral("Erro ao abrir tabela ") + arquivo + QStringLiteral("\rMotivo: ")
                             + e.mensagem());
    }
    return *tabelas_.back();
}

// The ContValid case looks at Paramet, so that table must be open already; until then the answer
// is no. The two cases that read settings make sense only once the settings are loaded.
bool TDmDBF::DeveAbrir(const TDescricaoTabela& d)
{
    const TParamsEcf& params = *ParamsEcf();
    switch (d.abertura) {
    case TAberturaTabela::Sempre:
        return true;
    case TAberturaTabela::ComContValid:
        return ExisteColuna(QStringLiteral("Paramet"), QStringLiteral("ContValid"));
    case TAberturaTabela::SeArquivoExiste:
        return QFileInfo::exists(plataforma::MapeiaCaminho(raiz_ + d.pasta + d.nome + QStringLiteral(".DBF")));
    case TAberturaTabela::ComPosto:
        return params.ParamEcf.UsaPosto == u"S";
    case TAberturaTabela::ComFarmaciaPopular:
        return params.ParaCad.ControlaFarmaciaPopular;
    }
    return false;
}

// Called twice over the same list, each time taking only the tables whose `depoisDosParametros`
// matches. The first failure stops the pass and ends the program.
bool TDmDBF::AbreConjunto(bool depoisDosParametros)
{
    try {
        for (const TDescricaoTabela& d : TabelasRetaguarda()) {
            if (d.depoisDosParametros() != depoisDosParametros || !DeveAbrir(d))
                continue;
            // The column PediPDV in Paramet means one more index file for the tables so marked: a
            // table listed with 3 indexes is opened with 4.
            const bool extra = d.indiceComPediPdv && ExisteColuna(QStringLiteral("Paramet"), QStringLiteral("PediPDV"));
            AbreTabela(d.nome, d.pasta, d.indices + (extra ? 1 : 0));
        }
    } catch (const ErroBancoDados& e) {
        MostraMensagem(e.Texto(), mtErro, mbOk);
        TerminaAplicacao();
        return false;
    }
    return true;
}

// CardAdm, Paramet and, when groups are listed, Produto must come from the first opening, as they
// are used without a null check. Without the column, a row or a list, products stay unfiltered.
void TDmDBF::AplicaFiltros()
{
    Tabela(QStringLiteral("CardAdm"))->DefineFiltro(FiltroBandeirasCartao());
    TTabelaAberta* paramet = Tabela(QStringLiteral("Paramet"));
    if (!paramet->TemColuna(QStringLiteral("NListGrPro")) || !paramet->Cursor().Primeiro())
        return;
    const QString lista = paramet->Cursor().Valor(QStringLiteral("NListGrPro")).toString();
    if (!lista.isEmpty())
        Tabela(QStringLiteral("Produto"))->DefineFiltro(FiltroGruposProduto(GruposOcultos(lista)));
}

// Sales and closings switch together, each table with its own tag; mixing the pairs would activate
// a tag the table does not have.
void TDmDBF::EscolheTabelasVenda()
{
    const bool historico = ParamsEcf()->ParamEcf.AtualizaEst == u"S";
    tabelaVendas_ = Tabela(historico ? QStringLiteral("VendOld") : QStringLiteral("Vendas"));
    tabelaEncerra_ = Tabela(historico ? QStringLiteral("EnceOld") : QStringLiteral("Encerra"));
    tagVendas_ = historico ? QStringLiteral("VendOld2") : QStringLiteral("Vendas1");
    tagEncerra_ = historico ? QStringLiteral("EnceOld2") : QStringLiteral("Encerra1");
}

// Guards changes to a row: past the end there is no record to change, so it raises with the
// table's name.
TTabelaAberta& TDmDBF::Corrente(TTabelaAberta& tabela) const
{
    if (tabela.Cursor().Fim())
        throw ErroBancoDados(QStringLiteral("Tabela %1 sem registro corrente").arg(tabela.Nome()));
    return tabela;
}

quint32 TDmDBF::IncluiRegistro(TTabelaAberta& tabela, const dbf::Valores& valores)
{
    TFimEspera fim(espera_);
    return NaCamada([&] {
        const quint32 numero = tabela.Tabela().Inclui(valores);
        // Leaves the cursor on the new row, so a caller can go on to read or change it.
        tabela.Cursor().VaiPara(numero);
        return numero;
    });
}

void TDmDBF::AlteraRegistro(TTabelaAberta& tabela, const dbf::Valores& valores)
{
    TFimEspera fim(espera_);
    // The number is read before writing and used to return to the row afterwards, since a changed
    // key can give it another place in the active order.
    const quint32 numero = Corrente(tabela).Cursor().registro().numero;
    NaCamada([&] {
        tabela.Tabela().Altera(numero, valores);
        tabela.Cursor().VaiPara(numero);
    });
}

// Compares the bytes the record would hold, not the values given, so a difference that vanishes in
// the stored field causes no write. The first differing column is enough to write all the values;
// with none, neither table nor journal is touched.
void TDmDBF::AlteraSeMudou(TTabelaAberta& tabela, const dbf::Valores& valores)
{
    const dbf::TabelaDbf& t = Corrente(tabela).Tabela();
    const dbf::Registro& atual = tabela.Cursor().registro();
    const QByteArray proposto = NaCamada([&] { return t.RegistroCom(valores); });
    for (const auto& [coluna, valor] : valores) {
        const dbf::CampoDbf& c = t.estrutura().campos[t.estrutura().IndiceCampo(coluna)];
        if (atual.bytes.mid(c.deslocamento, c.tamanho) != proposto.mid(c.deslocamento, c.tamanho)) {
            AlteraRegistro(tabela, valores);
            return;
        }
    }
}

void TDmDBF::AlteraSemJornal(TTabelaAberta& tabela, const dbf::Valores& valores)
{
    // The suspension lasts until the method returns, also when the change raises.
    const TJornalTabelas::Suspensao suspensao(jornal_);
    AlteraRegistro(tabela, valores);
}

// Unlike a change, deleting with no current row does nothing.
void TDmDBF::ExcluiRegistro(TTabelaAberta& tabela)
{
    if (tabela.Cursor().Fim())
        return;
    TFimEspera fim(espera_);
    NaCamada([&] {
        tabela.Tabela().Exclui(tabela.Cursor().registro().numero);
        // The cursor goes to the next row, so a loop that deletes must not advance it again.
        tabela.Cursor().Proximo();
    });
}

// Without a printer the code is built from an empty coupon number.
QString TDmDBF::CodigoDocumento() const
{
    QString coo;
    if (TZuvImp* impressora = ImpressoraFiscal())
        impressora->RetornaCOO(coo);
    return CodigoDocumentoPdv(pdv_, coo);
}

QChar TDmDBF::LetraPdv() const
{
    return ::LetraPdv(pdv_);
}

// Answers false both for a missing column and for a table that is not open.
bool TDmDBF::ExisteColuna(const QString& tabela, const QString& coluna)
{
    const TTabelaAberta* t = Tabela(tabela);
    return t && t->TemColuna(coluna);
}

// Gives null for a table not open, which callers use to treat it as optional; TabelaObrigatoria
// raises instead. Upper and lower case are alike.
TTabelaAberta* TDmDBF::Tabela(const QString& nome) const
{
    for (const auto& t : tabelas_) {
        if (t->Nome().compare(nome, Qt::CaseInsensitive) == 0)
            return t.get();
    }
    return nullptr;
}

TTabelaAberta& TDmDBF::TabelaObrigatoria(const QString& nome) const
{
    TTabelaAberta* t = Tabela(nome);
    if (!t)
        throw ErroBancoDados(QStringLiteral("Tabela %1 não está aberta").arg(nome));
    return *t;
}

QDateTime TDmDBF::Agora() const
{
    return Relogio().Agora();
}

// The pointers, in opening order, still belong to this module.
QList<TTabelaAberta*> TDmDBF::TabelasAbertas() const
{
    QList<TTabelaAberta*> lista;
    for (const auto& t : tabelas_)
        lista.append(t.get());
    return lista;
}
