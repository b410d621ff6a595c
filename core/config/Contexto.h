#pragma once
// The process-wide objects of the till (its global references), owned in one
// place: each is installed in creation order and freed in reverse by Libera(). Tests
// install their own (a fixed clock, a fake database, a scripted printer) the same way.
//
// The objects' classes live in the rooms above this one, so this header and its unit see
// none of them. Each Instala is a template whose argument is never given: its body compiles
// where the caller sees the class, and takes there the deleter and the narrow views that
// the lower rooms use (IControleVenda, IImpressoraFuncoes, IBancoFuncoes).
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class IBancoFuncoes;
class IClock;
class IControleVenda;
class IImpressoraFuncoes;
class TFuncoesVorpane;
class TParamsEcf;
class TControlePDV;
class TProcUnic;
class TDmPdvFisc;
class TZuvImp;
class TTef;
class TColProdutos;
class TFarmaciaPopular;
class TEmpresa;
class TBalanca;
class TImpressoraCheque;
class TColServicosCDL;

class TContexto {
    // An object made by the caller; T is always the default argument of the Instala.
    template <class T> using Novo = std::unique_ptr<std::type_identity_t<T>>;

public:
    TContexto();
    ~TContexto();
    TContexto(const TContexto&) = delete;
    TContexto& operator=(const TContexto&) = delete;

    // The clock never goes missing: without an installed one the system clock answers.
    const IClock& relogio() const;
    void InstalaRelogio(std::unique_ptr<IClock> relogio);

    TFuncoesVorpane* funcoes() const { return funcoes_.get(); }
    template <class T = TFuncoesVorpane> void InstalaFuncoes(Novo<T> f) { Instala(funcoes_, std::move(f)); }

    TParamsEcf* paramsEcf() const { return paramsEcf_.get(); }
    template <class T = TParamsEcf> void InstalaParamsEcf(Novo<T> p) { Instala(paramsEcf_, std::move(p)); }

    TControlePDV* controlePDV() const { return controlePDV_.get(); }
    // The controller as the lower rooms read it.
    IControleVenda* controleVenda() const { return controleVenda_; }
    template <class T = TControlePDV> void InstalaControlePDV(Novo<T> c)
    {
        Instala(controlePDV_, std::move(c), &controleVenda_);
    }
    TProcUnic* procUnic() const { return procUnic_.get(); }
    template <class T = TProcUnic> void InstalaProcUnic(Novo<T> p) { Instala(procUnic_, std::move(p)); }
    TDmPdvFisc* dmPdvFisc() const { return dmPdvFisc_.get(); }
    // The database interface as the shared routines ask it.
    IBancoFuncoes* bancoFuncoes() const { return bancoFuncoes_; }
    template <class T = TDmPdvFisc> void InstalaDmPdvFisc(Novo<T> d)
    {
        Instala(dmPdvFisc_, std::move(d), &bancoFuncoes_);
    }
    TZuvImp* impressoraFiscal() const { return impressoraFiscal_.get(); }
    // The printer as the shared routines ask it.
    IImpressoraFuncoes* impressoraFuncoes() const { return impressoraFuncoes_; }
    template <class T = TZuvImp> void InstalaImpressoraFiscal(Novo<T> i)
    {
        Instala(impressoraFiscal_, std::move(i), &impressoraFuncoes_);
    }
    TTef* tef() const { return tef_.get(); }
    template <class T = TTef> void InstalaTef(Novo<T> t) { Instala(tef_, std::move(t)); }
    // The sale queue: one object for the whole run, whose contents change.
    TColProdutos* colProdutos() const { return colProdutos_.get(); }
    template <class T = TColProdutos> void InstalaColProdutos(Novo<T> c) { Instala(colProdutos_, std::move(c)); }
    // Made at start-up only when ControlaFarmaciaPopular is on.
    TFarmaciaPopular* farmaciaPopular() const { return farmaciaPopular_.get(); }
    template <class T = TFarmaciaPopular> void InstalaFarmaciaPopular(Novo<T> f)
    {
        Instala(farmaciaPopular_, std::move(f));
    }
    // The configured company, read once at start-up (TDmPdvFisc::BuscaEmpresa).
    TEmpresa* empresa() const { return empresa_.get(); }
    template <class T = TEmpresa> void InstalaEmpresa(Novo<T> e) { Instala(empresa_, std::move(e)); }
    // The checkout scale, made at start-up only when UsaBalancaCheckOut is "S".
    TBalanca* balanca() const { return balanca_.get(); }
    template <class T = TBalanca> void InstalaBalanca(Novo<T> b) { Instala(balanca_, std::move(b)); }
    // The cheque printer, made at start-up only when USAIMPCHEQUES is on.
    TImpressoraCheque* impressoraCheque() const { return impressoraCheque_.get(); }
    template <class T = TImpressoraCheque> void InstalaImpressoraCheque(Novo<T> i)
    {
        Instala(impressoraCheque_, std::move(i));
    }
    // The credit bureau's services, loaded at start-up only when UsaConsCDL is "S".
    TColServicosCDL* servicosCDL() const { return servicosCDL_.get(); }
    template <class T = TColServicosCDL> void InstalaServicosCDL(Novo<T> s) { Instala(servicosCDL_, std::move(s)); }

    // Frees every installed object in the reverse order of installation.
    void Libera();

private:
    // Owns an object through the deleter taken where it was installed.
    template <class T> struct Dono : std::unique_ptr<T, void (*)(T*)> {
        Dono() : std::unique_ptr<T, void (*)(T*)>(nullptr, nullptr) {}
    };

    // The old object goes with its own deleter; a narrow view follows the object and is
    // cleared with it.
    template <class T, class V = T> void Instala(Dono<T>& lugar, std::unique_ptr<T> objeto, V** vista = nullptr)
    {
        lugar.reset();
        lugar.get_deleter() = [](T* p) { delete p; };
        lugar.reset(objeto.release());
        if (vista)
            *vista = lugar.get();
        liberacao_.push_back([&lugar, vista] {
            lugar.reset();
            if (vista)
                *vista = nullptr;
        });
    }

    std::unique_ptr<IClock> relogioSistema_;
    std::unique_ptr<IClock> relogio_;
    Dono<TFuncoesVorpane> funcoes_;
    Dono<TParamsEcf> paramsEcf_;
    Dono<TControlePDV> controlePDV_;
    IControleVenda* controleVenda_ = nullptr;
    Dono<TProcUnic> procUnic_;
    Dono<TDmPdvFisc> dmPdvFisc_;
    IBancoFuncoes* bancoFuncoes_ = nullptr;
    Dono<TZuvImp> impressoraFiscal_;
    IImpressoraFuncoes* impressoraFuncoes_ = nullptr;
    Dono<TTef> tef_;
    Dono<TColProdutos> colProdutos_;
    Dono<TFarmaciaPopular> farmaciaPopular_;
    Dono<TEmpresa> empresa_;
    Dono<TBalanca> balanca_;
    Dono<TImpressoraCheque> impressoraCheque_;
    Dono<TColServicosCDL> servicosCDL_;
    std::vector<std::function<void()>> liberacao_;
};

// The context in force.
TContexto& Contexto();

// The global references, by their names.
inline TFuncoesVorpane* Funcoes()
{
    return Contexto().funcoes();
}
inline TParamsEcf* ParamsEcf()
{
    return Contexto().paramsEcf();
}
inline TControlePDV* ControlePDV()
{
    return Contexto().controlePDV();
}
inline IControleVenda* ControleVenda()
{
    return Contexto().controleVenda();
}
inline TProcUnic* ProcUnic()
{
    return Contexto().procUnic();
}
inline TDmPdvFisc* DmPdvFisc()
{
    return Contexto().dmPdvFisc();
}
inline TZuvImp* ImpressoraFiscal()
{
    return Contexto().impressoraFiscal();
}
inline TTef* Tef()
{
    return Contexto().tef();
}
inline TColProdutos* ColProdutos()
{
    return Contexto().colProdutos();
}
inline TFarmaciaPopular* FarmaciaPopular()
{
    return Contexto().farmaciaPopular();
}
inline TEmpresa* Empresa()
{
    return Contexto().empresa();
}
inline TBalanca* Balanca()
{
    return Contexto().balanca();
}
inline TImpressoraCheque* ImpressoraCheque()
{
    return Contexto().impressoraCheque();
}
inline TColServicosCDL* ServicosCDL()
{
    return Contexto().servicosCDL();
}
