/*
 * Turns query rows into nozzle and fuelling records and gathers them into lists. Each record
 * function wraps the query in a Linha, which calls a setter only when the result has that column,
 * so one function serves statements with different column lists. ListaDe runs the chosen record
 * function on row after row and leaves the query at its end. EncerranteInicial holds the one
 * threshold that both the fuelling records and ZeraIniciaisPequenos apply.
 */
#include "data/sql/kit/PostoLinhas.h"

#include "core/registros/classAbastecimento.h"
#include "core/registros/classBico.h"

namespace sql {

namespace {

// Keeps only a reference, so the query must outlive it. Registro and Valor are deduced from the
// setter passed in, so setters taking their argument by value or by const reference both fit. A
// skipped column leaves the field as the record's constructor set it.
class Linha {
public:
    explicit Linha(const Consulta& q) : q_(q) {}
    bool Tem(const char* coluna) const { return q_.temCampo(QLatin1String(coluna)); }
    template <class Registro, class Valor>
    void Texto(const char* coluna, Registro& r, void (Registro::*define)(Valor)) const
    {
        if (Tem(coluna))
            (r.*define)(q_.CampoPorNome(QLatin1String(coluna)).Texto());
    }
    template <class Registro, class Valor>
    void Numero(const char* coluna, Registro& r, void (Registro::*define)(Valor)) const
    {
        if (Tem(coluna))
            (r.*define)(q_.CampoPorNome(QLatin1String(coluna)).Double());
    }
    template <class Registro, class Valor>
    void Inteiro(const char* coluna, Registro& r, void (Registro::*define)(Valor)) const
    {
        if (Tem(coluna))
            (r.*define)(q_.CampoPorNome(QLatin1String(coluna)).Inteiro());
    }
    template <class Registro, class Valor>
    void Data(const char* coluna, Registro& r, void (Registro::*define)(Valor)) const
    {
        // A null date is skipped like an absent column. The other readers make no such test and
        // hand the setter whatever the null field converts to.
        if (Tem(coluna) && !q_.CampoPorNome(QLatin1String(coluna)).Nulo())
            (r.*define)(q_.CampoPorNome(QLatin1String(coluna)).DataHora());
    }

private:
    const Consulta& q_;
};

} // namespace

double EncerranteInicial(double encerranteFinal, double litros)
{
    const double inicial = encerranteFinal - litros;
    // A final of 1000.5 with 40 litres gives 960.5; a final of 0 with 40 litres gives -40, which
    // becomes 0. The limit also swallows the tiny remainder a binary subtraction can leave.
    return inicial < 0.01 ? 0.0 : inicial;
}

std::unique_ptr<TBico> BicoDaLinha(const Consulta& q)
{
    const Linha l(q);
    auto b = std::make_unique<TBico>();
    l.Texto("CODTANQUE", *b, &TBico::SetCodTanque);
    l.Texto("DESCTANQUE", *b, &TBico::SetDescTanque);
    l.Texto("CODBICO", *b, &TBico::SetCodBico);
    l.Texto("DESCBICO", *b, &TBico::SetDescBico);
    l.Numero("ENCERRANTEINI", *b, &TBico::SetEncerranteInicial);
    l.Numero("ENCERRANTEFIM", *b, &TBico::SetEncerranteFinal);
    l.Numero("AFERICAO", *b, &TBico::SetLitrosAfericao);
    l.Texto("CODEMPRESA", *b, &TBico::SetCodEmpresa);
    l.Numero("PRECOPISTA", *b, &TBico::SetPrecoPista);
    l.Numero("PRECOVENDA", *b, &TBico::SetPrecoVenda);
    l.Texto("ATIVO", *b, &TBico::SetAtivo);
    l.Numero("VIRABOMBA", *b, &TBico::SetViraBomba);
    l.Texto("PRECODIFERENCIADO", *b, &TBico::SetPrecoDiferenciado);
    l.Texto("CODCONCENTRADOR", *b, &TBico::SetCodConcentrador);
    l.Numero("JAENCERROU", *b, &TBico::SetJaEncerrou);
    l.Texto("CODPRODORIG", *b, &TBico::SetCodProdOrig);
    l.Texto("CODPROD", *b, &TBico::SetCodProd);
    l.Texto("PRODUTO", *b, &TBico::SetDescProd);
    l.Numero("VOLUMEBOMBA", *b, &TBico::SetVolumeBomba);
    l.Numero("VOLUMECUPOM", *b, &TBico::SetVolumeCupom);
    l.Numero("VALOR", *b, &TBico::SetValor);
    l.Texto("STATUSBICO", *b, &TBico::Setstatusbico);
    return b;
}

std::unique_ptr<TAbastecimento> AbastecimentoDaLinha(const Consulta& q)
{
    const Linha l(q);
    auto a = std::make_unique<TAbastecimento>();
    l.Data("DATA", *a, &TAbastecimento::SetData);
    l.Texto("HORA", *a, &TAbastecimento::SetHora);
    l.Texto("CODBICO", *a, &TAbastecimento::SetCodBico);
    l.Texto("COMBUSTIVEL", *a, &TAbastecimento::SetDescCombustivel);
    l.Numero("LITRAGEM", *a, &TAbastecimento::SetLitros);
    l.Numero("ENCERRANTEFINAL", *a, &TAbastecimento::SetEncerranteFinal);
    l.Numero("VALOR", *a, &TAbastecimento::SetValor);
    l.Texto("CODPROD", *a, &TAbastecimento::SetCodProd);
    l.Texto("CODGRADE", *a, &TAbastecimento::SetGrade);
    l.Numero("PRECOUNIT", *a, &TAbastecimento::SetPrecoUnitario);
    l.Numero("DESCONTO", *a, &TAbastecimento::SetDesconto);
    l.Data("DATAAFERICAO", *a, &TAbastecimento::SetDataAfericao);
    l.Texto("HORAAFERICAO", *a, &TAbastecimento::SetHoraAfericao);
    l.Texto("EMITIDO", *a, &TAbastecimento::SetEMITIDO);
    l.Texto("USUARIOAFERICAO", *a, &TAbastecimento::SetUsuarioAfericao);
    l.Texto("CONTROLE", *a, &TAbastecimento::SetControle);
    l.Inteiro("ID", *a, &TAbastecimento::SetID);
    l.Inteiro("SEQUENCIA", *a, &TAbastecimento::SetSEQUENCIA);
    l.Texto("PDV", *a, &TAbastecimento::SetPDV);
    l.Texto("CUPOM", *a, &TAbastecimento::SetCUPOM);
    l.Texto("CODTANQUE", *a, &TAbastecimento::SetCodTanque);
    // Must come after the setters above, because it reads both values back from the record. With
    // either column absent, the subtraction would use a field no row had filled.
    if (l.Tem("ENCERRANTEFINAL") && l.Tem("LITRAGEM"))
        a->SetEncerranteInicial(EncerranteInicial(a->GetEncerranteFinal(), a->GetLitros()));
    return a;
}

namespace {

template <class Lista, class Registro>
std::unique_ptr<Lista> ListaDe(Consulta& q, std::unique_ptr<Registro> (*daLinha)(const Consulta&))
{
    // No rows gives null instead of an empty list, so callers must test the pointer before using
    // it.
    if (q.Eof())
        return nullptr;
    auto lista = std::make_unique<Lista>();
    // The record functions take the query as const and never advance it; the step to the next row
    // happens only here.
    for (; !q.Eof(); q.Proximo())
        lista->Add(daLinha(q));
    return lista;
}

} // namespace

std::unique_ptr<TColBicos> ListaBicos(Consulta& q)
{
    return ListaDe<TColBicos>(q, &BicoDaLinha);
}

std::unique_ptr<TColAbastecimento> ListaAbastecimentos(Consulta& q)
{
    return ListaDe<TColAbastecimento>(q, &AbastecimentoDaLinha);
}

void ZeraIniciaisPequenos(TColBicos* bicos)
{
    // The pointer is tested in the loop condition, so a null list ends the loop before Count is
    // called.
    for (int i = 0; bicos && i < bicos->Count(); ++i) {
        TBico* b = bicos->GetItem(i);
        // With 0 litres the subtraction changes nothing and only the threshold acts: 0.005 becomes
        // 0, while 0.25 is written back as it was.
        b->SetEncerranteInicial(EncerranteInicial(b->GetEncerranteInicial(), 0));
    }
}

} // namespace sql
