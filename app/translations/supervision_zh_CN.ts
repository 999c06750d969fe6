<?xml version='1.0' encoding='utf-8'?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AlarmEventTexts</name>
    <message>
        <source>Appeared</source>
        <translation>出现</translation>
    </message>
    <message>
        <source>Cleared</source>
        <translation>消除</translation>
    </message>
    <message>
        <source>Mains state</source>
        <translation>市电状态</translation>
    </message>
    <message>
        <source>Generator state</source>
        <translation>发电状态</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Shutdown</source>
        <translation>停机</translation>
    </message>
</context>
<context>
    <name>AlarmLog</name>
    <message>
        <source>Cannot rotate %1 to %2: %3</source>
        <translation>无法将 %1 轮换为 %2：%3</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>无法打开 %1：%2</translation>
    </message>
    <message>
        <source>Cannot write to %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
</context>
<context>
    <name>SupervisionMessages</name>
    <message>
        <source>, </source>
        <comment>list of registers</comment>
        <extracomment>between the register numbers of a list, "192, 193"</extracomment>
        <translation>、</translation>
    </message>
    <message>
        <source>%1 cannot be set to %2: the largest value this counter takes is %3.

Nothing was sent.</source>
        <extracomment>%1 names the counter ("Generator energy"), %2 is the value entered, %3 the largest one</extracomment>
        <translation>%1 不能设为 %2：该计数器可取的最大值为 %3。

未发送任何数据。</translation>
    </message>
    <message>
        <source>Write error</source>
        <translation>写入错误</translation>
    </message>
    <message>
        <source>%1 was written only in part: %2.

Written (register = value): %3
Not written (registers): %4

Retry writes the counter again from register %5; Cancel leaves it as it is.</source>
        <extracomment>%1 names the counter, %2 why the write failed, %3 the registers written with their values ("192 = 0"), %4 the registers not written, %5 the counter's first register</extracomment>
        <translation>%1 只写入了一部分：%2。

已写入（寄存器 = 数值）：%3
未写入（寄存器）：%4

“重试”从寄存器 %5 起重新写入整个计数器；“取消”保持现状。</translation>
    </message>
    <message>
        <source>The controller's %1 now holds a partial value, neither the old one nor the new one.

Written (registers): %2
Not written (registers): %3

Set the counter again once the controller answers.</source>
        <extracomment>%1 names the counter, %2 the registers that hold the new value, %3 those that hold the old one</extracomment>
        <translation>控制器的%1现在是不完整的数值，既不是原值也不是新值。

已写入（寄存器）：%2
未写入（寄存器）：%3

请在控制器应答后重新设置该计数器。</translation>
    </message>
</context>
<context>
    <name>SupervisionTexts</name>
    <message>
        <source>Mains voltage L1-N</source>
        <comment>reading</comment>
        <translation>市电电压 L1-N</translation>
    </message>
    <message>
        <source>Mains voltage L2-N</source>
        <comment>reading</comment>
        <translation>市电电压 L2-N</translation>
    </message>
    <message>
        <source>Mains voltage L3-N</source>
        <comment>reading</comment>
        <translation>市电电压 L3-N</translation>
    </message>
    <message>
        <source>Mains voltage L1-L2</source>
        <comment>reading</comment>
        <translation>市电电压 L1-L2</translation>
    </message>
    <message>
        <source>Mains voltage L2-L3</source>
        <comment>reading</comment>
        <translation>市电电压 L2-L3</translation>
    </message>
    <message>
        <source>Mains voltage L3-L1</source>
        <comment>reading</comment>
        <translation>市电电压 L3-L1</translation>
    </message>
    <message>
        <source>Mains frequency</source>
        <comment>reading</comment>
        <translation>市电频率</translation>
    </message>
    <message>
        <source>Generator voltage L1-N</source>
        <comment>reading</comment>
        <translation>发电电压 L1-N</translation>
    </message>
    <message>
        <source>Generator voltage L2-N</source>
        <comment>reading</comment>
        <translation>发电电压 L2-N</translation>
    </message>
    <message>
        <source>Generator voltage L3-N</source>
        <comment>reading</comment>
        <translation>发电电压 L3-N</translation>
    </message>
    <message>
        <source>Generator voltage L1-L2</source>
        <comment>reading</comment>
        <translation>发电电压 L1-L2</translation>
    </message>
    <message>
        <source>Generator voltage L2-L3</source>
        <comment>reading</comment>
        <translation>发电电压 L2-L3</translation>
    </message>
    <message>
        <source>Generator voltage L3-L1</source>
        <comment>reading</comment>
        <translation>发电电压 L3-L1</translation>
    </message>
    <message>
        <source>Generator frequency</source>
        <comment>reading</comment>
        <translation>发电频率</translation>
    </message>
    <message>
        <source>Load current L1</source>
        <comment>reading</comment>
        <translation>负载电流 L1</translation>
    </message>
    <message>
        <source>Load current L2</source>
        <comment>reading</comment>
        <translation>负载电流 L2</translation>
    </message>
    <message>
        <source>Load current L3</source>
        <comment>reading</comment>
        <translation>负载电流 L3</translation>
    </message>
    <message>
        <source>Engine temperature</source>
        <comment>reading</comment>
        <translation>水温</translation>
    </message>
    <message>
        <source>Oil pressure</source>
        <comment>reading</comment>
        <translation>油压</translation>
    </message>
    <message>
        <source>Fuel level</source>
        <comment>reading</comment>
        <translation>燃油位</translation>
    </message>
    <message>
        <source>Engine speed</source>
        <comment>reading</comment>
        <translation>转速</translation>
    </message>
    <message>
        <source>Battery voltage</source>
        <comment>reading</comment>
        <translation>电池电压</translation>
    </message>
    <message>
        <source>Charge alternator voltage</source>
        <comment>reading</comment>
        <translation>充电机电压</translation>
    </message>
    <message>
        <source>Active power</source>
        <comment>reading</comment>
        <translation>有功功率</translation>
    </message>
    <message>
        <source>Reactive power</source>
        <comment>reading</comment>
        <translation>无功功率</translation>
    </message>
    <message>
        <source>Apparent power</source>
        <comment>reading</comment>
        <translation>视在功率</translation>
    </message>
    <message>
        <source>Power factor</source>
        <comment>reading</comment>
        <translation>功率因数</translation>
    </message>
    <message>
        <source>Number of starts</source>
        <comment>reading</comment>
        <translation>起动次数</translation>
    </message>
    <message>
        <source>Generator energy</source>
        <comment>reading</comment>
        <translation>发电机电能</translation>
    </message>
    <message>
        <source>Software version</source>
        <comment>reading</comment>
        <translation>软件版本</translation>
    </message>
    <message>
        <source>Mains loading</source>
        <comment>mains state</comment>
        <translation>市电供电</translation>
    </message>
    <message>
        <source>Gens loading</source>
        <comment>generator state</comment>
        <translation>发电机组供电</translation>
    </message>
    <message>
        <source>Emergency stop</source>
        <comment>shutdown</comment>
        <translation>紧急停机</translation>
    </message>
    <message>
        <source>Over speed</source>
        <comment>shutdown</comment>
        <translation>超速报警停机</translation>
    </message>
    <message>
        <source>Under speed</source>
        <comment>shutdown</comment>
        <translation>欠速报警停机</translation>
    </message>
    <message>
        <source>Lost speed</source>
        <comment>shutdown</comment>
        <translation>速度信号丢失停机</translation>
    </message>
    <message>
        <source>Gens over freq</source>
        <comment>shutdown</comment>
        <translation>过频报警停机</translation>
    </message>
    <message>
        <source>Gens under freq</source>
        <comment>shutdown</comment>
        <translation>欠频报警停机</translation>
    </message>
    <message>
        <source>Gens over volt</source>
        <comment>shutdown</comment>
        <translation>过压报警停机</translation>
    </message>
    <message>
        <source>Gens under volt</source>
        <comment>shutdown</comment>
        <translation>欠压报警停机</translation>
    </message>
    <message>
        <source>Gens OverCur</source>
        <comment>shutdown</comment>
        <translation>发电过流停机</translation>
    </message>
    <message>
        <source>Failed to start</source>
        <comment>shutdown</comment>
        <translation>起动失败</translation>
    </message>
    <message>
        <source>High temp alarm</source>
        <comment>shutdown</comment>
        <translation>水温高报警停机</translation>
    </message>
    <message>
        <source>Low pressure alarm</source>
        <comment>shutdown</comment>
        <translation>油压低报警停机</translation>
    </message>
    <message>
        <source>No gens freq</source>
        <comment>shutdown</comment>
        <translation>无发电报警停机</translation>
    </message>
    <message>
        <source>Input shutdown</source>
        <comment>shutdown</comment>
        <translation>输入口停机报警</translation>
    </message>
    <message>
        <source>Fuel level low</source>
        <comment>shutdown</comment>
        <translation>燃油位低停机报警</translation>
    </message>
    <message>
        <source>Coolant level low</source>
        <comment>shutdown</comment>
        <translation>冷却液位低停机报警</translation>
    </message>
    <message>
        <source>High temp</source>
        <comment>warning</comment>
        <translation>水温高警告报警</translation>
    </message>
    <message>
        <source>Low pressure</source>
        <comment>warning</comment>
        <translation>油压低警告报警</translation>
    </message>
    <message>
        <source>Gens OverCur</source>
        <comment>warning</comment>
        <translation>发电过流警告报警</translation>
    </message>
    <message>
        <source>Failed to stop</source>
        <comment>warning</comment>
        <translation>停机失败警告报警</translation>
    </message>
    <message>
        <source>Fuel level Low</source>
        <comment>warning</comment>
        <translation>油位低警告</translation>
    </message>
    <message>
        <source>Failed to charge</source>
        <comment>warning</comment>
        <translation>充电失败警告</translation>
    </message>
    <message>
        <source>Under battery</source>
        <comment>warning</comment>
        <translation>电池电压过低警告</translation>
    </message>
    <message>
        <source>Over battery</source>
        <comment>warning</comment>
        <translation>电池电压过高警告</translation>
    </message>
    <message>
        <source>Input warn</source>
        <comment>warning</comment>
        <translation>输入口警告报警</translation>
    </message>
    <message>
        <source>Lost speed</source>
        <comment>warning</comment>
        <translation>转速丢失警告报警</translation>
    </message>
    <message>
        <source>Coolant level low</source>
        <comment>warning</comment>
        <translation>冷却液位低警告报警</translation>
    </message>
    <message>
        <source>Temp. sensor open"</source>
        <comment>warning</comment>
        <translation>温度传感器开路警告</translation>
    </message>
    <message>
        <source>Oil pressure sensor open</source>
        <comment>warning</comment>
        <translation>油压传感器开路警告</translation>
    </message>
    <message>
        <source>Maintenance warn</source>
        <comment>warning</comment>
        <translation>维护时间到警告</translation>
    </message>
    <message>
        <source>Temp. sensor open</source>
        <comment>shutdown</comment>
        <translation>温度传感器开路停机</translation>
    </message>
    <message>
        <source>Oil pressure sensor open</source>
        <comment>shutdown</comment>
        <translation>油压传感器开路停机</translation>
    </message>
    <message>
        <source>Maintenance shutdown</source>
        <comment>shutdown</comment>
        <translation>维护时间到停机</translation>
    </message>
    <message>
        <source>Mains abnormal</source>
        <comment>mains state</comment>
        <translation>市电故障</translation>
    </message>
    <message>
        <source>Mains normal</source>
        <comment>mains state</comment>
        <translation>市电正常</translation>
    </message>
    <message>
        <source>Mains over volt</source>
        <comment>mains state</comment>
        <translation>市电过压</translation>
    </message>
    <message>
        <source>Mains under volt</source>
        <comment>mains state</comment>
        <translation>市电欠压</translation>
    </message>
    <message>
        <source>Mains miss phasic</source>
        <comment>mains state</comment>
        <translation>市电缺相</translation>
    </message>
    <message>
        <source>Gens normal</source>
        <comment>generator state</comment>
        <translation>发电正常</translation>
    </message>
    <message>
        <source>Gens over volt</source>
        <comment>generator state</comment>
        <translation>发电过压</translation>
    </message>
    <message>
        <source>Gens under volt</source>
        <comment>generator state</comment>
        <translation>发电欠压</translation>
    </message>
    <message>
        <source>Gens over freq</source>
        <comment>generator state</comment>
        <translation>发电过频</translation>
    </message>
    <message>
        <source>Gens under freq</source>
        <comment>generator state</comment>
        <translation>发电欠频</translation>
    </message>
    <message>
        <source>Gens over current</source>
        <comment>generator state</comment>
        <translation>发电过流</translation>
    </message>
    <message>
        <source>Generator Stand-by</source>
        <comment>running state</comment>
        <translation>发电机待机</translation>
    </message>
    <message>
        <source>Preheat time</source>
        <comment>running state</comment>
        <translation>开机预热延时</translation>
    </message>
    <message>
        <source>Fuel output</source>
        <comment>running state</comment>
        <translation>燃油输出延时</translation>
    </message>
    <message>
        <source>Cranking    </source>
        <comment>running state</comment>
        <translation>正在起动    </translation>
    </message>
    <message>
        <source>Crank rest</source>
        <comment>running state</comment>
        <translation>起动间隔延时</translation>
    </message>
    <message>
        <source>Safe time</source>
        <comment>running state</comment>
        <translation>安全运行延时</translation>
    </message>
    <message>
        <source>Start idle</source>
        <comment>running state</comment>
        <translation>开机怠速延时</translation>
    </message>
    <message>
        <source>Start Warm up</source>
        <comment>running state</comment>
        <translation>开机暖机延时</translation>
    </message>
    <message>
        <source>Gens waiting load</source>
        <comment>running state</comment>
        <translation>发电机组等待带载</translation>
    </message>
    <message>
        <source>Gens normal runing</source>
        <comment>running state</comment>
        <translation>发电机组正常运行</translation>
    </message>
    <message>
        <source>Cooling time</source>
        <comment>running state</comment>
        <translation>停机散热延时</translation>
    </message>
    <message>
        <source>Stop idle</source>
        <comment>running state</comment>
        <translation>停机怠速延时</translation>
    </message>
    <message>
        <source>ETS hold time</source>
        <comment>running state</comment>
        <translation>得电停机延时</translation>
    </message>
    <message>
        <source>Wait stop</source>
        <comment>running state</comment>
        <translation>等待发电机停稳</translation>
    </message>
    <message>
        <source>Failed to stop</source>
        <comment>running state</comment>
        <translation>发电机组停机失败</translation>
    </message>
    <message>
        <source>Start delay</source>
        <comment>running state</comment>
        <translation>开机延时</translation>
    </message>
    <message>
        <source>Stop delay</source>
        <comment>running state</comment>
        <translation>停机延时</translation>
    </message>
    <message>
        <source>Transfer rest</source>
        <comment>running state</comment>
        <translation>开关转换间隔延时</translation>
    </message>
    <message>
        <source>Mains normal</source>
        <comment>running state</comment>
        <translation>正常延时</translation>
    </message>
    <message>
        <source>Mains abnormal</source>
        <comment>running state</comment>
        <translation>异常延时</translation>
    </message>
    <message>
        <source>s</source>
        <comment>unit after a running-state delay</comment>
        <translation>秒</translation>
    </message>
    <message>
        <source>Not used</source>
        <comment>input function</comment>
        <translation>未使用</translation>
    </message>
    <message>
        <source>High temp input</source>
        <comment>input function</comment>
        <translation>温度高报警输入</translation>
    </message>
    <message>
        <source>Low pressure input</source>
        <comment>input function</comment>
        <translation>油压低报警输入</translation>
    </message>
    <message>
        <source>Warn input</source>
        <comment>input function</comment>
        <translation>外部告警输入</translation>
    </message>
    <message>
        <source>Shutdown input</source>
        <comment>input function</comment>
        <translation>外部停机报警输入</translation>
    </message>
    <message>
        <source>WTH STOP by cool</source>
        <comment>input function</comment>
        <translation>温度过高时散热停机</translation>
    </message>
    <message>
        <source>Gens closed input</source>
        <comment>input function</comment>
        <translation>油机合闸状态输入</translation>
    </message>
    <message>
        <source>Reserve</source>
        <comment>input function</comment>
        <translation>保留</translation>
    </message>
    <message>
        <source>Mains closed input</source>
        <comment>input function</comment>
        <translation>市电合闸状态输入</translation>
    </message>
    <message>
        <source>Inhibit WTH STOP</source>
        <comment>input function</comment>
        <translation>温度高停机禁止</translation>
    </message>
    <message>
        <source>Inhibit OPL STOP</source>
        <comment>input function</comment>
        <translation>油压低停机禁止</translation>
    </message>
    <message>
        <source>Remote start</source>
        <comment>input function</comment>
        <translation>远端开机输入</translation>
    </message>
    <message>
        <source>Fuel level warn</source>
        <comment>input function</comment>
        <translation>燃油位低警告输入</translation>
    </message>
    <message>
        <source>Coolant level warn</source>
        <comment>input function</comment>
        <translation>冷却液位低警告输入</translation>
    </message>
    <message>
        <source>Fuel level shutdown</source>
        <comment>input function</comment>
        <translation>燃油位低停机输入</translation>
    </message>
    <message>
        <source>Coolant level shutdown</source>
        <comment>input function</comment>
        <translation>冷却液位低停机输入</translation>
    </message>
    <message>
        <source>Inhibit start auto</source>
        <comment>input function</comment>
        <translation>自动开机禁止</translation>
    </message>
    <message>
        <source>Remote control mode</source>
        <comment>input function</comment>
        <translation>远程控制模式</translation>
    </message>
    <message>
        <source>Panel Lock</source>
        <comment>input function</comment>
        <translation>面板按键禁止</translation>
    </message>
    <message>
        <source>Not used</source>
        <comment>output function</comment>
        <translation>未使用</translation>
    </message>
    <message>
        <source>Common alarm</source>
        <comment>output function</comment>
        <translation>公共报警输出</translation>
    </message>
    <message>
        <source>Energized to stop</source>
        <comment>output function</comment>
        <translation>得电停机控制</translation>
    </message>
    <message>
        <source>Idle control</source>
        <comment>output function</comment>
        <translation>怠速控制</translation>
    </message>
    <message>
        <source>Preheat control</source>
        <comment>output function</comment>
        <translation>预热控制</translation>
    </message>
    <message>
        <source>Close gens</source>
        <comment>output function</comment>
        <translation>发电合闸</translation>
    </message>
    <message>
        <source>Not used</source>
        <comment>output function 6 of an auto start module</comment>
        <translation>保留</translation>
    </message>
    <message>
        <source>Close mains</source>
        <comment>output function</comment>
        <translation>市电合闸</translation>
    </message>
    <message>
        <source>Open ATS</source>
        <comment>output function</comment>
        <translation>分闸</translation>
    </message>
    <message>
        <source>Raise speed</source>
        <comment>output function</comment>
        <translation>升速控制</translation>
    </message>
    <message>
        <source>Drop speed</source>
        <comment>output function</comment>
        <translation>降速控制</translation>
    </message>
    <message>
        <source>Generator run output</source>
        <comment>output function</comment>
        <translation>机组运行输出</translation>
    </message>
    <message>
        <source>Fuel pump control</source>
        <comment>output function</comment>
        <translation>燃油泵控制</translation>
    </message>
    <message>
        <source>High speed control</source>
        <comment>output function</comment>
        <translation>高速控制</translation>
    </message>
    <message>
        <source>In auto mode</source>
        <comment>output function</comment>
        <translation>系统在自动模式</translation>
    </message>
    <message>
        <source>Reserve</source>
        <comment>output function</comment>
        <translation>保留</translation>
    </message>
    <message>
        <source>Shutdown alarm</source>
        <comment>output function</comment>
        <translation>停机报警输出</translation>
    </message>
    <message>
        <source>Mains state</source>
        <comment>list title</comment>
        <translation>市电状态</translation>
    </message>
    <message>
        <source>Generator state</source>
        <comment>list title</comment>
        <translation>发电状态</translation>
    </message>
    <message>
        <source>Warnings</source>
        <comment>list title</comment>
        <translation>警告</translation>
    </message>
    <message>
        <source>Shutdowns</source>
        <comment>list title</comment>
        <translation>停机</translation>
    </message>
    <message>
        <source>Running state</source>
        <comment>reading</comment>
        <translation>模块运行状态</translation>
    </message>
    <message>
        <source>Generator run time</source>
        <comment>reading</comment>
        <translation>发电机运行时间</translation>
    </message>
    <message>
        <source>Maintenance time</source>
        <comment>reading</comment>
        <translation>维护时间</translation>
    </message>
    <message>
        <source>Version %1</source>
        <comment>module information</comment>
        <translation>版本 %1</translation>
    </message>
    <message>
        <source>Start</source>
        <comment>remote command</comment>
        <translation>起动</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>remote command</comment>
        <translation>停机</translation>
    </message>
    <message>
        <source>Test</source>
        <comment>remote command</comment>
        <translation>试机</translation>
    </message>
    <message>
        <source>Auto</source>
        <comment>remote command</comment>
        <translation>自动</translation>
    </message>
    <message>
        <source>Manual</source>
        <comment>remote command</comment>
        <translation>手动</translation>
    </message>
    <message>
        <source>Hours run</source>
        <comment>counter</comment>
        <translation>发电机运行时间</translation>
    </message>
    <message>
        <source>Number of starts</source>
        <comment>counter</comment>
        <translation>起动次数</translation>
    </message>
    <message>
        <source>Generator energy</source>
        <comment>counter</comment>
        <translation>发电机电能</translation>
    </message>
    <message>
        <source>no reading yet</source>
        <translation>尚无读数</translation>
    </message>
    <message>
        <source>last reading %1, %2</source>
        <extracomment>%1 is the time of the last good poll, %2 how long ago ("40 s ago")</extracomment>
        <translation>最后读数 %1，%2</translation>
    </message>
    <message>
        <source>%1 s ago</source>
        <translation>%1 秒前</translation>
    </message>
    <message>
        <source>%1 min ago</source>
        <translation>%1 分钟前</translation>
    </message>
    <message>
        <source>%1 h ago</source>
        <translation>%1 小时前</translation>
    </message>
    <message>
        <source>The controller reports %1: it is of another model than the one chosen at login, and its values may be shown wrongly. Log in with its model.</source>
        <extracomment>%1 is e.g. "module type code 1 (an Auto Start Module of the QDX7200K), not one of the QDX7200U/E"</extracomment>
        <translation>控制器报告%1：它与登录时选择的型号不同，数值可能显示不正确。请用它的型号登录。</translation>
    </message>
</context>
<context>
    <name>qdx::MimicDiagram</name>
    <message>
        <source>Mains</source>
        <translation>市电</translation>
    </message>
    <message>
        <source>Generator</source>
        <translation>发电机</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>负载</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>On load</source>
        <translation>供电</translation>
    </message>
</context>
<context>
    <name>qdx::MimicPage</name>
    <message>
        <source>Load</source>
        <translation>负载</translation>
    </message>
    <message>
        <source>Active power</source>
        <translation>有功功率</translation>
    </message>
    <message>
        <source>Reactive power</source>
        <translation>无功功率</translation>
    </message>
    <message>
        <source>Apparent power</source>
        <translation>视在功率</translation>
    </message>
    <message>
        <source>Power factor</source>
        <translation>功率因数</translation>
    </message>
    <message>
        <source>Engine</source>
        <translation>发动机</translation>
    </message>
    <message>
        <source>Engine temp</source>
        <translation>水温</translation>
    </message>
    <message>
        <source>Oil pressure</source>
        <translation>油压</translation>
    </message>
    <message>
        <source>Fuel level</source>
        <translation>燃油位</translation>
    </message>
    <message>
        <source>Engine speed</source>
        <translation>转速</translation>
    </message>
    <message>
        <source>Battery</source>
        <translation>电池电压</translation>
    </message>
    <message>
        <source>Charge alternator</source>
        <translation>充电机电压</translation>
    </message>
    <message>
        <source>Counters</source>
        <translation>计数器</translation>
    </message>
    <message>
        <source>Generator Run Time</source>
        <translation>发电机运行时间</translation>
    </message>
    <message>
        <source>Hour:Min</source>
        <translation>时:分</translation>
    </message>
    <message>
        <source>Generator energy</source>
        <translation>发电机电能</translation>
    </message>
    <message>
        <source>Maintenance time(h:m)</source>
        <translation>维护时间(时:分)</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>手动</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>试机</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停机</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>报警</translation>
    </message>
    <message>
        <source>NORMAL</source>
        <translation>正  常</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>起动</translation>
    </message>
    <message>
        <source>Mains</source>
        <translation>市电</translation>
    </message>
    <message>
        <source>Generator</source>
        <translation>发电机</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>频率</translation>
    </message>
    <message>
        <source>Switch between phase-to-neutral and line-to-line voltages</source>
        <translation>切换相电压与线电压</translation>
    </message>
    <message>
        <source>Module runing state</source>
        <translation>模块运行状态</translation>
    </message>
</context>
<context>
    <name>qdx::PendingNote</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Take the command back: it will not be sent</source>
        <translation>撤回该命令：它将不会被发送</translation>
    </message>
    <message>
        <source>Take the counter setting back: it will not be sent</source>
        <translation>撤回该计数器设置：它将不会被发送</translation>
    </message>
    <message>
        <source>%1 waiting to be sent (pressed %2)</source>
        <extracomment>%1 names the command ("Start") or counter, %2 is when it was pressed</extracomment>
        <translation>%1 等待发送（%2 按下）</translation>
    </message>
</context>
<context>
    <name>qdx::StatePage</name>
    <message>
        <source>Module State (if present)</source>
        <translation>模块状态</translation>
    </message>
    <message>
        <source>MAINS STATE</source>
        <translation>市电状态</translation>
    </message>
    <message>
        <source>GENS STATE</source>
        <translation>发电状态</translation>
    </message>
    <message>
        <source>WARNING</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>SHUTDOWN</source>
        <translation>停机</translation>
    </message>
    <message>
        <source>Digital Inputs</source>
        <translation>开关量输入</translation>
    </message>
    <message>
        <source>Emerg.Stop input</source>
        <translation>紧急停机输入</translation>
    </message>
    <message>
        <source>Digital input %1</source>
        <translation>开关量输入 %1</translation>
    </message>
    <message>
        <source>Digital Outputs</source>
        <translation>继电器输出</translation>
    </message>
    <message>
        <source>Start relay active</source>
        <translation>起动继电器输出</translation>
    </message>
    <message>
        <source>Fuel relay active</source>
        <translation>燃油继电器输出</translation>
    </message>
    <message>
        <source>Digital output %1</source>
        <translation>继电器输出 %1</translation>
    </message>
    <message>
        <source>Module information</source>
        <translation>模块信息</translation>
    </message>
</context>
<context>
    <name>qdx::SupervisionPage</name>
    <message>
        <source>Module Addr</source>
        <translation>模块地址</translation>
    </message>
    <message>
        <source>Module type</source>
        <translation>模块类型</translation>
    </message>
    <message>
        <source>WARNING</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>SHUTDOWN</source>
        <translation>停机</translation>
    </message>
    <message>
        <source>Show the state display</source>
        <translation>显示状态</translation>
    </message>
    <message>
        <source> Mimic display </source>
        <translation> 模拟显示屏 </translation>
    </message>
    <message>
        <source> State display</source>
        <translation> 状态显示 </translation>
    </message>
</context>
</TS>