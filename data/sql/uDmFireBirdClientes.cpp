// Customers: the lookup of the closing, the quick registration with a code drawn from a
// counter that two tills may advance at once, and the document checks.
#include "data/sql/uDmFireBird.h"

#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/registros/ClassCliente.h"
#include "data/sql/kit/ModuloComum.h"

using sql::Numero;
using sql::Sim;
using sql::Texto;

namespace {

// Bounds the waits for another till's counter update; each wait ends with its commit.
constexpr int kTentativasContador = 50;

// The counter of the code prefix, advanced in one statement; its row is made on the
// first draw (a till that makes it at the same time loses on the key and updates).
qint64 ProximoNumero(TDmFireBird& dm, const QString& prefixo)
{
    // The loop has no condition of its own: it ends by returning a number or by the throw in the
    // handler, at the latest on attempt 50.
    for (int tentativa = 1;; ++tentativa) {
        try {
            // Increment and read are one statement, so two tills cannot be handed the same value.
            // A stored 41 returns 42, and a null counter counts as 0 and returns 1.
            auto u = dm.CriaQuery(QStringLiteral("update NCliente set NumeroClientes = coalesce(NumeroClientes, 0) + 1 "
                                                 "where CodEmpresa = :PCodEmpresa returning NumeroClientes"));
            u->DefineTexto(QStringLiteral("PCodEmpresa"), prefixo);
            // Zero rows updated means the prefix has no counter row yet, and the insert below
            // makes it.
            if (u->Executa() > 0)
                return u->CampoPorNome(QStringLiteral("NumeroClientes")).Int64();
            auto i = dm.CriaQuery(
                QStringLiteral("insert into NCliente (CodEmpresa, NumeroClientes) values (:PCodEmpresa, 1)"));
            i->DefineTexto(QStringLiteral("PCodEmpresa"), prefixo);
            i->Executa();
            // The row was inserted with 1 already counted, so this draw owns number 1 and the next
            // update returns 2.
            return 1;
        } catch (const sql::ErroBanco& e) {
            // Only a conflict or a duplicate key is worth another round: after a lost insert, the
            // next update finds the row the other till made. Other database errors leave at once,
            // as ErroBancoDados, which CadastraCliente catches apart from sql::ErroBanco.
            if (tentativa >= kTentativasContador || !(e.conflito() || e.chaveDuplicada()))
                throw ErroBancoDados(QStringLiteral("Ocorreu um erro durante a alteração do código máximo do cliente:")
                                     + e.mensagem());
        }
    }
}

// count(*) returns one row even when nothing matches, so the field can be read without testing
// Eof.
bool CodigoExiste(TDmFireBird& dm, const QString& codigo)
{
    auto q = dm.CriaQuery(QStringLiteral("select count(*) as N from Cliente where CodCliente = :PCodCliente"));
    q->DefineTexto(QStringLiteral("PCodCliente"), codigo);
    q->Abre();
    return q->CampoPorNome(QStringLiteral("N")).Int64() > 0;
}

// The code is the prefix followed by the drawn number in six digits: prefix 00 and number 42 give
// 00000042. It must run in the same transaction as the insert, because each draw has already
// advanced the counter.
QString SorteiaCodigo(TDmFireBird& dm)
{
    const TParamsEcf& p = sql::ConfigModulo();
    // The prefix is also the key of the counter row in NCliente, so each company prefix counts on
    // its own, and all tills using 00 share one sequence.
    const QString prefixo = p.ParaCad.CodClienteEmp == QLatin1String("S") ? sql::EmpresaModulo() : QStringLiteral("00");
    QString codigo;
    // A code can already be taken although the counter never gave it out. Each pass draws a new
    // number, so if 00000042 exists the next try is 00000043, and the counter stays past the
    // numbers skipped.
    do
        codigo = prefixo + sql::FuncoesModulo().FormataNumeroZeros(ProximoNumero(dm, prefixo), 6);
    while (CodigoExiste(dm, codigo));
    return codigo;
}

// The one address given is bound once and used three times by repeating the parameter names, so
// the main, billing and delivery addresses start out equal. Adding a column that needs its own
// value takes a new parameter name. The customer starts active and not blocked.
void InsereCliente(TDmFireBird& dm, const TCliente& c, const QString& codigo)
{
    auto q = dm.CriaQuery(QStringLiteral(
        "insert into Cliente (CodCliente, Nome, Endereco, Bairro, Estado, CodCidade, CGCCPF, InscEst, CEP, "
        "EnderecoCob, BairroCob, CodCidadeCob, EstadoCob, CEPCob, EnderecoEnt, BairroEnt, CodCidadeEnt, EstadoEnt, "
        "CEPEnt, Ativo, CliBloqueado, Pessoa_FJ, Dt_Nascimento) values (:PCodCliente, :PNome, :PEndereco, :PBairro, "
        ":PEstado, :PCodCidade, :PCGCCPF, :PInscEst, :PCEP, :PEndereco, :PBairro, :PCodCidade, :PEstado, :PCEP, "
        ":PEndereco, :PBairro, :PCodCidade, :PEstado, :PCEP, 'S', 'N', :PPessoa, :PNascimento)"));
    // Punctuation is removed only from this copy, to count the digits; CGCCPF is stored as it was
    // given. A CPF has 11 digits and gives "F", a CNPJ has 14 and gives "J".
    QString documento = c.GetCGCCPF();
    documento.remove(u'-').remove(u'/').remove(u'.');
    const std::pair<const char*, QString> textos[] = {
        {"PCodCliente", codigo},        {"PNome", c.GetNome()},
        {"PEndereco", c.GetEndereco()}, {"PBairro", c.GetBairro()},
        {"PEstado", c.GetEstado()},     {"PCodCidade", c.GetCodCidade()},
        {"PCGCCPF", c.GetCGCCPF()},     {"PInscEst", c.GetInscEst()},
        {"PCEP", c.GetCep()},           {"PPessoa", documento.size() < 12 ? QStringLiteral("F") : QStringLiteral("J")}};
    for (const auto& [nome, valor] : textos)
        q->DefineTexto(QString::fromLatin1(nome), valor);
    q->DefineData(QStringLiteral("PNascimento"), c.GetDataNascimento()); // no date: null
    q->Executa();
}

} // namespace

// Returns null, after telling the operator why, when the customer is missing or inactive; callers
// must test for it. A blocked customer is still returned, with the flag set, so refusing it is
// left to the caller. The address comes from the delivery columns.
std::unique_ptr<TCliente> TDmFireBird::BuscaCliente(const QString& codCliente)
{
    // The ClienteAut columns and their join exist in the statement only for a station. The two
    // reads at the end test this flag first, so they never ask for a field that was not selected.
    const bool posto = Params().ParamEcf.UsaPosto == QLatin1String("S");
    QString sql = QStringLiteral(
        "select c.Ativo, c.clibloqueado, c.limitecredito, c.CodCliente, c.Nome, c.CGCCPF, c.Pessoa_FJ, c.Fone, "
        "c.EnderecoEnt as Endereco, c.BairroEnt as Bairro, c.CodCidadeEnt as CodCidade, c.EstadoEnt as Estado, "
        "c.CEPEnt as CEP, c.InscEst, c.Contato, d.Cidade as DescCidade");
    sql += posto ? QStringLiteral(", a.UsaCartaFrete, a.UsaNotinhas") : QString();
    sql += QStringLiteral(" from Cliente c left join Cidades d on c.CodCidadeEnt = d.CodCidade");
    sql += posto ? QStringLiteral(" left join ClienteAut a on a.CodCliente = c.CodCliente") : QString();
    auto q = CriaQuery(sql + QStringLiteral(" where c.CodCliente = :PCodCliente"));
    q->DefineTexto(QStringLiteral("PCodCliente"), sql::CodigoCadastro(codCliente, 8));
    q->Abre();
    if (q->Eof()) {
        MostraMensagem(QStringLiteral("Cliente não Cadastrado!"), mtAlerta, mbOk);
        return nullptr;
    }
    // Only an explicit "N" refuses the customer; a null Ativo passes as active.
    if (Texto(*q, "Ativo") == QLatin1String("N")) {
        MostraMensagem(QStringLiteral("Este Cliente não está ativo!"), mtAlerta, mbOk);
        return nullptr;
    }
    auto c = std::make_unique<TCliente>();
    c->SetCodCliente(Texto(*q, "CodCliente"));
    c->SetNome(Texto(*q, "Nome"));
    c->SetEndereco(Texto(*q, "Endereco"));
    c->SetBairro(Texto(*q, "Bairro"));
    c->SetCGCCPF(Texto(*q, "CGCCPF"));
    c->SetInscEst(Texto(*q, "InscEst"));
    c->SetCodCidade(Texto(*q, "CodCidade"));
    c->SetDescCidade(Texto(*q, "DescCidade"));
    c->SetEstado(Texto(*q, "Estado"));
    c->SetBloqueado(Texto(*q, "clibloqueado") == QLatin1String("S"));
    c->SetPessoaFJ(Texto(*q, "Pessoa_FJ"));
    c->SetFone(Texto(*q, "Fone"));
    c->SetCep(Texto(*q, "CEP"));
    c->SetContato(Texto(*q, "Contato"));
    // A customer without a ClienteAut row comes through the left join with nulls here, which read
    // as false.
    c->SetUsaCartaFrete(posto && Texto(*q, "UsaCartaFrete") == QLatin1String("S"));
    c->SetUsaNotinhas(posto && Texto(*q, "UsaNotinhas") == QLatin1String("S"));
    return c;
}

// A level of the caller's transaction when one runs; a failure undoes the whole unit
// and raises with the same text, so no customer is left half-registered.
void TDmFireBird::CadastraCliente(TCliente& cliente)
{
    // This opens before the code is drawn, so the counter's advance and the new row are confirmed
    // or undone together.
    IniciaTransacao(1);
    QString codigo;
    try {
        codigo = SorteiaCodigo(*this);
        InsereCliente(*this, cliente, codigo);
    } catch (const ErroBancoDados& e) {
        DesfazTransacao(1);
        throw ErroBancoDados(e.Texto());
    } catch (const sql::ErroBanco& e) {
        // The level is undone before raising, and CausaConhecida travels on with the message so
        // callers can still tell the cause.
        DesfazTransacao(1);
        throw ErroBancoDados(e.mensagem(), e.CausaConhecida());
    }
    ConfirmaTransacao(1);
    // The code is handed to the caller's object only after the confirmation, so a failed
    // registration leaves the object as it was.
    cliente.SetCodCliente(codigo);
}

// The document is compared as text, exactly as stored, and InsereCliente keeps the punctuation it
// was given. 111.222.333-44 and 11122233344 are therefore different values here. When one is
// found, the message is shown here and the caller only needs the result.
bool TDmFireBird::VerificaClienteDuplicado(const QString& cpfCnpj)
{
    auto q = CriaQuery(QStringLiteral("select CodCliente, Nome from Cliente where CGCCPF = :PCGCCPF"));
    q->DefineTexto(QStringLiteral("PCGCCPF"), cpfCnpj);
    q->Abre();
    if (q->Eof())
        return false;
    MostraMensagem(QStringLiteral("Cliente já cadastrado !\rCódigo: ") + Texto(*q, "CodCliente")
                       + QStringLiteral("\rNome : ") + Texto(*q, "Nome"),
                   mtAlerta, mbOk);
    return true;
}

void TDmFireBird::BuscaClientePorCpf(const QString& cpf, QString& codCliente)
{
    // The fallback is set before the query, so an unknown CPF leaves eight zeros in codCliente,
    // and so does a failure that raises.
    codCliente = QStringLiteral("00000000");
    try {
        auto q = CriaQuery(QStringLiteral("select first 1 CodCliente from Cliente where CGCCPF = :CPF"));
        q->DefineTexto(QStringLiteral("CPF"), cpf);
        q->Abre();
        if (!q->Eof())
            codCliente = Texto(*q, "CodCliente");
    } catch (const sql::ErroBanco& e) {
        throw ErroBancoDados(QStringLiteral("Erro ao buscar cliente:\n") + e.mensagem(), e.CausaConhecida());
    }
}
