// The hostsim program: everything lives in the simulator library, which must
// be a separate module so plug-ins find the host exports in it.
extern "C" int hostsim_main(int argc, char **argv);

int main(int argc, char **argv) {
    return hostsim_main(argc, argv);
}
