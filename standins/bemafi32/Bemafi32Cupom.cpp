// Port and fiscal coupon functions of the stand-in library.
#include "standins/bemafi32/Bemafi32.h"

#include "standins/bemafi32/ChamadaBemafi.h"

using bemafi::Chamada;
using bemafi::Executa;
using bemafi::Inteiro;
using bemafi::Texto;
using simecf::Motivo;
using simecf::Recusa;

namespace {

bool Percentual(const char* tipo)
{
    const QString t = Texto(tipo).trimmed();
    if (t == QLatin1String("$"))
        return false;
    if (t == QLatin1String("%"))
        return true;
    throw Recusa(Motivo::Parametro, QStringLiteral("tipo de valor inválido: ") + t);
}

qint64 DescontoOpcional(const char* s, const char* nome)
{
    return Texto(s).trimmed().isEmpty() ? 0 : Inteiro(s, nome);
}

} // namespace

BEMAFI_API BEMAFI_FUNCAO(AbrePortaSerial)()
{
    return Executa(BEMAFI_NOME(AbrePortaSerial), {}, [](Chamada&) {});
}

BEMAFI_API BEMAFI_FUNCAO(FechaPortaSerial)()
{
    return Executa(BEMAFI_NOME(FechaPortaSerial), {}, [](Chamada&) {});
}

BEMAFI_API BEMAFI_FUNCAO(AbreCupom)(const char* cpfCnpj)
{
    return Executa(BEMAFI_NOME(AbreCupom), {cpfCnpj}, [&](Chamada& c) { c.ecf.AbreCupom(Texto(cpfCnpj)); });
}

BEMAFI_API BEMAFI_FUNCAO(VendeItem)(const char* codigo, const char* descricao, const char* aliquota,
                                    const char* tipoQuantidade, const char* quantidadeMil, int casasDecimais,
                                    const char* valorUnitario, const char* tipoDesconto, const char* desconto)
{
    return Executa(BEMAFI_NOME(VendeItem),
                   {codigo, descricao, aliquota, tipoQuantidade, quantidadeMil, casasDecimais, valorUnitario,
                    tipoDesconto, desconto},
                   [&](Chamada& c) {
                       const QString tipoQtd = Texto(tipoQuantidade).trimmed().toUpper();
                       if (tipoQtd != QLatin1String("I") && tipoQtd != QLatin1String("F"))
                           throw Recusa(Motivo::Parametro, QStringLiteral("tipo de quantidade inválido"));
                       if (Texto(descricao).size() > 29)
                           throw Recusa(Motivo::Parametro, QStringLiteral("descrição com mais de 29 caracteres"));
                       simecf::NovoItem i;
                       i.codigo = Texto(codigo);
                       i.descricao = Texto(descricao);
                       i.aliquota = Texto(aliquota);
                       i.fracionaria = tipoQtd == QLatin1String("F");
                       i.quantidadeMil = Inteiro(quantidadeMil, "quantidade");
                       i.casas = casasDecimais;
                       i.preco = Inteiro(valorUnitario, "valor unitário");
                       i.descontoPercentual = Percentual(tipoDesconto);
                       i.desconto = DescontoOpcional(desconto, "desconto");
                       c.ecf.VendeItem(i);
                   });
}

BEMAFI_API BEMAFI_FUNCAO(VendeItemDepartamento)(const char* codigo, const char* descricao, const char* aliquota,
                                                const char* valorUnitarioMil, const char* quantidadeMil,
                                                const char* acrescimo, const char* desconto, const char* departamento,
                                                const char* unidade)
{
    return Executa(
        BEMAFI_NOME(VendeItemDepartamento),
        {codigo, descricao, aliquota, valorUnitarioMil, quantidadeMil, acrescimo, desconto, departamento, unidade},
        [&](Chamada& c) {
            const qint64 dep = Inteiro(departamento, "departamento");
            if (dep < 1 || dep > 20)
                throw Recusa(Motivo::Parametro, QStringLiteral("departamento inválido"));
            simecf::NovoItem i;
            i.codigo = Texto(codigo);
            i.descricao = Texto(descricao).left(29);
            i.aliquota = Texto(aliquota);
            i.unidade = Texto(unidade).left(2);
            i.quantidadeMil = Inteiro(quantidadeMil, "quantidade");
            i.casas = 3;
            i.preco = Inteiro(valorUnitarioMil, "valor unitário");
            i.acrescimo = DescontoOpcional(acrescimo, "acréscimo");
            i.desconto = DescontoOpcional(desconto, "desconto");
            c.ecf.VendeItem(i);
        });
}

BEMAFI_API BEMAFI_FUNCAO(AumentaDescricaoItem)(const char* descricao)
{
    return Executa(BEMAFI_NOME(AumentaDescricaoItem), {descricao}, [&](Chamada& c) {
        const QString d = Texto(descricao);
        if (d.trimmed().isEmpty() || d.size() > 200)
            throw Recusa(Motivo::Parametro, QStringLiteral("descrição estendida inválida"));
        c.estado.descricaoPendente = d;
    });
}

BEMAFI_API BEMAFI_FUNCAO(UsaUnidadeMedida)(const char* unidade)
{
    return Executa(BEMAFI_NOME(UsaUnidadeMedida), {unidade}, [&](Chamada& c) {
        const QString u = Texto(unidade).trimmed();
        if (u.isEmpty() || u.size() > 2)
            throw Recusa(Motivo::Parametro, QStringLiteral("unidade inválida"));
        c.estado.unidadePendente = u;
    });
}

BEMAFI_API BEMAFI_FUNCAO(CancelaItemAnterior)()
{
    return Executa(BEMAFI_NOME(CancelaItemAnterior), {}, [](Chamada& c) { c.ecf.CancelaItem(0); });
}

BEMAFI_API BEMAFI_FUNCAO(CancelaItemGenerico)(const char* numeroItem)
{
    return Executa(BEMAFI_NOME(CancelaItemGenerico), {numeroItem}, [&](Chamada& c) {
        const qint64 n = Inteiro(numeroItem, "número do item");
        if (n < 1 || n > 999)
            throw Recusa(Motivo::Parametro, QStringLiteral("número do item inválido"));
        c.ecf.CancelaItem(int(n));
    });
}

BEMAFI_API BEMAFI_FUNCAO(CancelaCupom)()
{
    return Executa(BEMAFI_NOME(CancelaCupom), {}, [](Chamada& c) { c.ecf.CancelaCupom(); });
}

BEMAFI_API BEMAFI_FUNCAO(IniciaFechamentoCupom)(const char* acrescimoDesconto, const char* tipo, const char* valor)
{
    return Executa(BEMAFI_NOME(IniciaFechamentoCupom), {acrescimoDesconto, tipo, valor}, [&](Chamada& c) {
        const QString ad = Texto(acrescimoDesconto).trimmed().toUpper();
        if (ad != QLatin1String("A") && ad != QLatin1String("D"))
            throw Recusa(Motivo::Parametro, QStringLiteral("acréscimo ou desconto inválido"));
        c.ecf.IniciaFechamento(ad == QLatin1String("A"), Percentual(tipo), Inteiro(valor, "valor"));
    });
}

BEMAFI_API BEMAFI_FUNCAO(EfetuaFormaPagamento)(const char* forma, const char* valor)
{
    return Executa(BEMAFI_NOME(EfetuaFormaPagamento), {forma, valor},
                   [&](Chamada& c) { c.ecf.EfetuaPagamento(Texto(forma), bemafi::Valor(valor, "valor")); });
}

BEMAFI_API BEMAFI_FUNCAO(EfetuaFormaPagamentoDescricaoForma)(const char* forma, const char* valor,
                                                             const char* descricao)
{
    return Executa(BEMAFI_NOME(EfetuaFormaPagamentoDescricaoForma), {forma, valor, descricao}, [&](Chamada& c) {
        if (Texto(descricao).size() > 80)
            throw Recusa(Motivo::Parametro, QStringLiteral("descrição da forma longa demais"));
        c.ecf.EfetuaPagamento(Texto(forma), bemafi::Valor(valor, "valor"));
    });
}

BEMAFI_API BEMAFI_FUNCAO(TerminaFechamentoCupom)(const char* mensagem)
{
    return Executa(BEMAFI_NOME(TerminaFechamentoCupom), {mensagem}, [&](Chamada& c) {
        const QString m = Texto(mensagem);
        if (m.size() > 8 * (simecf::kColunas + 2))
            throw Recusa(Motivo::Parametro, QStringLiteral("mensagem longa demais"));
        c.ecf.TerminaFechamento(m);
    });
}

BEMAFI_API BEMAFI_FUNCAO(FechaCupomResumido)(const char* forma, const char* mensagem)
{
    return Executa(BEMAFI_NOME(FechaCupomResumido), {forma, mensagem}, [&](Chamada& c) {
        c.ecf.IniciaFechamento(false, false, 0);
        c.ecf.EfetuaPagamento(Texto(forma), c.estado.cupom->Total());
        c.ecf.TerminaFechamento(Texto(mensagem));
    });
}
